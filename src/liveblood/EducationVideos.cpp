/*
 * Lists the video files of a folder, gives them readable titles and ranks them against a set of
 * markers. loadEducationVideos builds the library, and RelatedVideoRanker compiles the keyword
 * table into regular expressions once, when constructed. For each title, rank adds the table score
 * from anomalyKeywordScore to the text likeness from markerTitleSimilarity, then offers the best
 * titles that reach the minimum score.
 */
#include "liveblood/EducationVideos.h"

#include "liveblood/LiveBloodConstants.h"
#include "liveblood/LiveBloodLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <vector>

namespace C = LiveBloodConstants;

namespace {

// Links a marker pattern to two groups of title words and their weights. The strings are regular
// expressions with | between alternatives, so a special character in a new word must be escaped.
// They have no word boundaries: the remedy word iron also matches inside environment.
struct KeywordRow
{
    const char *marker;
    const char *condition;
    int conditionWeight;
    const char *remedy;
    int remedyWeight;
};

// Marker words, condition words and remedy words, in table order.
const KeywordRow KeywordTable[] = {
    {"rouleaux",
     "hypertension|stroke|atherosclerosis|angina|heart disease|poor circulation|blood clot|deep vein "
     "thrombosis|ischemia|coronary|hyperviscosity",
     30,
     "circulation|blood flow|garlic|bawang|ginger|luya|cayenne|turmeric|omega|hawthorn|deep breathing|walking|"
     "hydration|warm water|exercise|green tea|ginkgo|acupressure|massage|heart tonic",
     24},
    {"microcyte",
     "iron deficiency anemia|chronic anemia|fatigue syndrome|hypoxia|malnutrition|bleeding disorder|menstrual anemia",
     28,
     "iron|anemia|moringa|malunggay|spirulina|beetroot|guava|leafy greens|iron tonic|vitamin c|molasses|green "
     "juice|apple carrot beet|chlorella|nourishing juice|energy booster",
     24},
    {"macrocyte",
     "vitamin b12 deficiency|folate deficiency|liver disease|alcoholism|hypothyroidism|megaloblastic "
     "anemia|cirrhosis|pernicious anemia",
     27,
     "b12|folate|liver support|chlorella|green smoothie|methylation|fermented foods|kombucha|apple cider "
     "vinegar|gut repair|detox|fiber-rich|kale|malunggay juice",
     23},
    {"echinocyte",
     "renal disease|uremia|dehydration|oxidative stress|electrolyte imbalance|diabetes mellitus|toxic exposure", 27,
     "kidney|detox|water therapy|cucumber|celery|parsley|lemon water|ginger tea|green "
     "juice|hydration|antioxidant|apple cucumber celery|detox cleanse|juicing",
     23},
    {"target|codocyte",
     "liver dysfunction|biliary disease|thalassemia|obstructive jaundice|sickle cell disease|chronic liver disease", 27,
     "liver|bile|gallbladder|lemon|ginger|turmeric|artichoke|milk thistle|dandelion root|detox|hepatoprotective|castor "
     "oil pack|green juice|liver flush",
     23},
    {"white blood",
     "infection|inflammation|viral infection|bacterial infection|autoimmune disorder|immune "
     "deficiency|fever|tonsillitis",
     30,
     "immune|infection|echinacea|vitamin c|zinc|garlic|ginger|salabat|honey|turmeric|oregano oil|malunggay "
     "soup|herbal immunity|ashwagandha|probiotic|sleep|stress relief",
     25},
    {"fibrin",
     "thrombosis|embolism|coagulation disorder|atherosclerosis|stroke|coronary artery disease|blood clotting disorder",
     28,
     "circulation|blood thinner|turmeric|cayenne|ginger|garlic|omega 3|apple cider vinegar|movement|yoga|qigong|warm "
     "water|deep breathing|anti-clot herbs",
     24},
    {"yeast|fungal",
     "candida|systemic yeast infection|oral thrush|intestinal dysbiosis|skin fungal infection|vaginitis", 30,
     "candida|coconut oil|oregano|pau d\u2019arco|garlic|apple cider vinegar|herbal antifungal|lemon water|green "
     "tea|fiber|probiotic|fermented foods|ginger|oregano tea",
     25},
    {"bacterial",
     "bacteremia|chronic infection|tonsillitis|urinary tract infection|sinusitis|bronchitis|pneumonia|sepsis", 28,
     "infection|garlic|honey|turmeric|vitamin c|probiotic|oregano oil|herbal antibiotic|immune "
     "support|salabat|ginger tea|lemon honey drink",
     24},
    {"cholesterol",
     "hyperlipidemia|atherosclerosis|cardiovascular disease|hypertension|stroke|metabolic syndrome|obesity", 30,
     "fiber|oats|garlic|green tea|lemon|exercise|omega 3|apple cider "
     "vinegar|turmeric|ginger|avocado|plant-based|malunggay|chia seeds|flaxseed",
     25},
    {"platelet", "thrombocytosis|thrombocytopenia|coagulation disorder|autoimmune disease|anemia|vascular disorder", 29,
     "circulation|blood thinner|ginger|garlic|omega 3|movement|hydration|herbal tea|warm "
     "bath|exercise|qigong|deep breathing|omega 3 foods",
     23},
    {"ovalocyte",
     "hereditary ovalocytosis|iron deficiency anemia|thalassemia|malabsorption|b12 deficiency|genetic anemia", 26,
     "b12|folate|green juice|moringa|spinach|chlorella|iron|leafy greens|juicing|nutrition "
     "support|smoothie|multivitamin juice|rebuild red cells",
     22},
    {"crenated", "dehydration|renal impairment|electrolyte imbalance|heat stress|metabolic acidosis|diabetes", 27,
     "hydration|water|electrolyte|coconut water|mineral salt|detox|kidney flush|celery juice|watermelon|herbal "
     "tea|mint|lemon water|hydration tips",
     22},
    {"target platelet",
     "autoimmune disorder|inflammation|rheumatoid arthritis|systemic lupus|vasculitis|chronic infection", 25,
     "immune|inflammation|ginger|turmeric|omega 3|vitamin e|anti-inflammatory|herbal tonic|green smoothie|stress "
     "management|deep breathing",
     21},
    {"ghost", "hemolytic anemia|oxidative damage|free radical stress|liver disease|toxin exposure|methemoglobinemia",
     27,
     "oxidative|antioxidant|vitamin c|green juice|chlorella|spirulina|turmeric|ginger|detox|herbal "
     "cleanse|antioxidant smoothie|raw foods|plant-based",
     23},
    {"parasite", "intestinal parasitism|malaria|amoebiasis|giardiasis|tapeworm|toxoplasmosis|helminthic infection", 32,
     "herbal deworm|wormwood|black walnut|clove|papaya "
     "seed|coconut|pineapple|probiotic|ginger|oregano|turmeric|herbal tea|garlic|bawang|tawa-tawa",
     26},
    {"crystal", "uric acid crystals|gout|kidney stones|renal insufficiency|arthritis|urinary tract disease", 30,
     "uric acid|kidney|gout|celery|cucumber|pineapple|lemon water|ginger|cherry|alkaline|herbal "
     "diuretic|turmeric|hydration|detox|parsley tea",
     25},
    {"symplast", "fatty liver|cholesterol buildup|obesity|metabolic syndrome|hepatic congestion|lipid disorder", 28,
     "liver|cholesterol|detox|fiber|green juice|apple cider vinegar|turmeric|fat metabolism|exercise|castor oil "
     "pack|malunggay|lemon ginger tonic",
     24},
    {"protoplast", "lymphatic congestion|immune weakness|toxic overload|chronic infection|metabolic waste accumulation",
     28,
     "lymph|detox|dry brushing|movement|hydration|lemon|ginger|herbal "
     "tea|sweating|sauna|massage|walking|detox drink|immune support",
     24},
    {"mycoplasma", "respiratory infection|pneumonia|bronchitis|asthma|chronic cough|sinusitis|throat infection", 32,
     "respiratory|garlic|ginger|onion|honey|herbal steam|salabat|turmeric|oregano|vitamin "
     "c|breathing|inhalation|peppermint|lemongrass|immune herb",
     26},
};

QRegularExpression caseless(const char *pattern)
{
    // Markers are matched in the case they arrive in, so the patterns have to ignore it. fromUtf8
    // matters because one remedy word contains a typographic apostrophe.
    return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption);
}

// Counts the single-character insertions, deletions and substitutions that turn a into b; cat and
// cut give 1. Only two rows of the table are kept, so memory grows with the length of b, while
// time grows with the product of both lengths.
int editDistance(const QString &a, const QString &b)
{
    std::vector<int> previous(static_cast<size_t>(b.size()) + 1);
    std::vector<int> current(previous.size());
    // Row 0: building the first j characters of b from an empty text takes j insertions.
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (int i = 1; i <= a.size(); ++i) {
        // Column 0: reducing the first i characters of a to nothing takes i deletions.
        current[0] = i;
        const QChar ca = a.at(i - 1);
        for (int j = 1; j <= b.size(); ++j) {
            const int substitution = previous[static_cast<size_t>(j - 1)] + (ca == b.at(j - 1) ? 0 : 1);
            // The three choices are deleting from a, inserting from b, and substituting, which
            // costs nothing when the characters are equal.
            current[static_cast<size_t>(j)] =
                std::min({previous[static_cast<size_t>(j)] + 1, current[static_cast<size_t>(j - 1)] + 1, substitution});
        }
        // The finished row becomes previous; the old values left in current are overwritten in the
        // next pass.
        std::swap(previous, current);
    }
    // The swap has put the last row into previous. For an empty a the loop never ran, and row 0
    // gives the length of b.
    return previous[static_cast<size_t>(b.size())];
}

QStringList asciiWords(const QString &text)
{
    // \W without Unicode properties: anything but an ASCII letter, digit or
    // "_" separates words.
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9_]+"));
    // An accented letter also splits a word: purée becomes pur and e.
    return text.split(separators, Qt::SkipEmptyParts);
}

} // namespace

QString educationVideosFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
        .filePath(QLatin1String(C::kVideosFolder));
}

EducationVideoLibrary loadEducationVideos(const QString &folder)
{
    EducationVideoLibrary library;
    QDir dir(folder);
    // A missing folder is logged and gives an empty library, the same result as a folder without
    // videos.
    if (!dir.exists()) {
        qCWarning(lcVideo).noquote() << "Directory does not exist:" << folder;
        return library;
    }
    // QDir compares name filters without regard to case unless told otherwise, so CLIP.MP4 is
    // found too.
    const QStringList patterns{QStringLiteral("*.mp4"), QStringLiteral("*.avi"), QStringLiteral("*.mov"),
                               QStringLiteral("*.mkv"), QStringLiteral("*.wmv"), QStringLiteral("*.flv"),
                               QStringLiteral("*.webm")};
    // Names only: a broken link is listed like a file and nothing is read.
    dir.setNameFilters(patterns);
    // System brings in broken links, which Files alone would leave out.
    dir.setFilter(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo &entry : entries) {
        // A leading dot marks a hidden file only on some platforms, so the name itself is tested.
        if (entry.isDir() || entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        // completeBaseName removes only the last suffix, so tea.part1.mp4 is titled Tea.part1. The
        // stored file name has no folder, which the user of the library has to add.
        library.append(EducationVideo{humanizeFileTitle(entry.completeBaseName()), entry.fileName()});
    }
    if (library.isEmpty()) {
        qCWarning(lcVideo).noquote() << "No video files found in:" << folder;
        return library;
    }
    qCDebug(lcVideo).noquote() << "Loaded" << library.size() << "videos from" << folder;
    return library;
}

QString humanizeFileTitle(const QString &baseName)
{
    QString text = baseName;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    // Skipping empty parts collapses repeated separators and guarantees that each part has the
    // first character read below. green-tea__for detox becomes Green Tea For Detox; a name made
    // only of separators gives an empty title.
    QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part[0] = part.at(0).toUpper();
    return parts.join(QLatin1Char(' '));
}

RelatedVideoRanker::RelatedVideoRanker()
{
    for (const KeywordRow &row : KeywordTable)
        m_rules.append(Rule{caseless(row.marker), caseless(row.condition), row.conditionWeight, caseless(row.remedy),
                            row.remedyWeight});
}

int RelatedVideoRanker::anomalyKeywordScore(const QStringList &markers, const QString &lowerTitle) const
{
    int total = 0;
    // Rules add up, and one marker can trigger several. Target platelet matches the rows
    // target|codocyte, platelet and target platelet; for the title ginger tea their remedy weights
    // 23, 23 and 21 make 67 before the cap.
    for (const Rule &rule : m_rules) {
        const bool applies = std::any_of(markers.cbegin(), markers.cend(), [&rule](const QString &marker) {
            return rule.marker.match(marker).hasMatch();
        });
        if (!applies)
            continue;
        // Within a rule the condition wins and the remedy is not added: for the marker rouleaux,
        // the title garlic for stroke scores 30, not 54.
        if (rule.condition.match(lowerTitle).hasMatch())
            total += rule.conditionWeight;
        else if (rule.remedy.match(lowerTitle).hasMatch())
            total += rule.remedyWeight;
    }
    return std::min(total, C::kMaxKeywordScore);
}

// Returns 0 to 100 from three parts: closeness by edit distance, the share of marker words found
// in the title, and a bonus when one text contains the other. Marker iron and title Iron Tonic
// have distance 6 over length 10, so closeness is 0.4, overlap 1 and the bonus 0.35: 0.22 + 0.35 +
// 0.35 gives 92.
int RelatedVideoRanker::markerTitleSimilarity(const QStringList &markers, const QString &title)
{
    if (markers.isEmpty() || title.isEmpty())
        return 0;
    // The markers are joined in the order given, so their order affects the edit distance and the
    // containment tests.
    const QString a = markers.join(QLatin1Char(' ')).toLower().trimmed();
    const QString b = title.toLower().trimmed();
    if (a == b)
        return 100;
    const QStringList wordsA = asciiWords(a);
    const QStringList wordsB = asciiWords(b);
    double overlap = 0.0;
    // Markers without an ASCII word keep overlap at 0, which also avoids dividing by zero.
    if (!wordsA.isEmpty()) {
        int shared = 0;
        // The share is taken over the marker words, so extra words in a long title do not lower
        // it.
        for (const QString &word : wordsA)
            shared += wordsB.contains(word) ? 1 : 0;
        overlap = static_cast<double>(shared) / wordsA.size();
    }
    // Equal texts have returned already, so at least one is not empty and the divisor is at least
    // 1.
    const double closeness = 1.0 - static_cast<double>(editDistance(a, b)) / std::max(a.size(), b.size());
    double bonus = 0.0;
    // A text that starts with the other also contains it, so the larger bonus is tested first and
    // only one is given.
    if (a.startsWith(b) || b.startsWith(a))
        bonus = 0.35;
    else if (a.contains(b) || b.contains(a))
        bonus = 0.25;
    const double weighted = 0.55 * closeness + 0.35 * overlap + bonus;
    const double rounded = std::floor(100.0 * weighted + 0.5);
    // The weights and bonus can pass 1: iron tonic against iron tonics gives about 0.5 + 0.175 +
    // 0.35 = 1.025, which is cut to 100.
    return static_cast<int>(std::clamp(rounded, 0.0, 100.0));
}

QList<RelatedVideoRanker::Candidate> RelatedVideoRanker::rank(const QStringList &markers,
                                                              const EducationVideoLibrary &library) const
{
    QList<Candidate> candidates;
    candidates.reserve(library.size());
    for (int i = 0; i < library.size(); ++i) {
        const QString &title = library.at(i).title;
        // The sum can exceed 100. The candidate stores its index in the library, so it is
        // meaningful only with that same, unchanged library.
        candidates.append(
            Candidate{markerTitleSimilarity(markers, title) + anomalyKeywordScore(markers, title.toLower()), i});
    }
    // std::sort does not preserve the order of equal scores, so the library's name order is no
    // tie-breaker.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &x, const Candidate &y) { return x.score > y.score; });
    QList<Candidate> offered;
    for (const Candidate &candidate : qAsConst(candidates)) {
        // The list is in descending order, so the first score below the minimum ends the search:
        // nothing after it can qualify.
        if (candidate.score < C::kMinimumVideoScore || offered.size() >= C::kMaxVideoButtons)
            break;
        offered.append(candidate);
    }
    return offered;
}
