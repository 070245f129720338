// The rows written into the knowledge base on every open, table by table
// in the order they are upserted. Texts are UTF-8.

#include "knowledge/KnowledgeBaseSeed.h"

namespace {

// Sources come first because later rows cite them by the id in the first column: a statistic names
// one id, a rule a list joined by "|", so a renamed id must be changed in those rows too. An
// upsert by itself deletes nothing, so removing or renaming a row here does not clear the old row
// from an existing database. The integer is not the year in the id: PSA-DEATHS-2023 carries 2025
// and FNRI-ENNS-2021 carries 2024. Adjacent literals join with nothing between them, so each
// wrapped piece keeps its own trailing space, and a lost comma would merge two columns.
const SourceSeed kSeedSourcesRows[] = {
    {u8"WHO-HYPERTENSION-2025", u8"World Health Organization", u8"Hypertension", 2025,
     u8"https://www.who.int/news-room/fact-sheets/detail/hypertension",
     u8"Blood pressure needs proper measurement and clinical confirmation; feeling well does not rule out "
     u8"hypertension. Reviewed 2026-09-06."},
    {u8"PSA-DEATHS-2023", u8"Philippine Statistics Authority", u8"Registered Deaths in the Philippines, 2023", 2025,
     u8"https://psa.gov.ph/statistics/vital-statistics",
     u8"National mortality statistics establish population priorities only; they do not estimate this client's "
     u8"personal probability."},
    {u8"FNRI-ENNS-2021", u8"DOST-Food and Nutrition Research Institute",
     u8"Philippine Nutrition Facts and Figures 2021", 2024, u8"https://www.fnri.dost.gov.ph/index.php/publications",
     u8"Philippine adult nutrition and anthropometric survey context, including WHO Asia-Pacific BMI groupings."},
    {u8"FNRI-CLINICAL-2021", u8"DOST-Food and Nutrition Research Institute",
     u8"2018, 2019 and 2021 ENNS Clinical Survey Component", 2024,
     u8"https://www.fnri.dost.gov.ph/index.php/programs-and-projects/expanded-national-nutrition-survey",
     u8"Population surveillance covers smoking, alcohol, physical inactivity, diet, blood pressure and blood glucose."},
    {u8"DOH-HEALTHY-HABITS", u8"Department of Health - CAR", u8"12 tips to be healthy", 2024,
     u8"https://caro.doh.gov.ph/12-tips-to-be-healthy/",
     u8"General wellness actions include healthy food, activity, avoiding tobacco, limiting alcohol, stress management "
     u8"and regular check-ups."},
    {u8"WHO-PHL-2024", u8"World Health Organization", u8"WHO results report 2024-2025: Philippines", 2025,
     u8"https://www.who.int/philippines",
     u8"Noncommunicable-disease prevention and risk-factor reduction are national public-health priorities."},
    {u8"WHO-NCD-2025", u8"World Health Organization", u8"Noncommunicable diseases", 2025,
     u8"https://www.who.int/news-room/fact-sheets/detail/noncommunicable-diseases",
     u8"WHO identifies tobacco use, insufficient physical activity, unhealthy diet, and harmful alcohol use as "
     u8"important modifiable population risk factors. This does not estimate an individual client’s probability."},
    {u8"WHO-ACTIVITY-2024", u8"World Health Organization", u8"Physical activity", 2024,
     u8"https://www.who.int/news-room/fact-sheets/detail/physical-activity",
     u8"WHO describes regular physical activity as beneficial for health and well-being and inactivity as a population "
     u8"risk factor. Individual activity planning must remain appropriate to the client’s context."},
    {u8"WHO-TOBACCO-2026", u8"World Health Organization", u8"Tobacco and nicotine", 2026,
     u8"https://www.who.int/news-room/fact-sheets/detail/tobacco",
     u8"WHO identifies tobacco exposure as a cause of cardiovascular and respiratory disease, cancers, and other "
     u8"harms. The source supports a prevention conversation, not a personalized forecast."},
    {u8"WHO-ALCOHOL-2024", u8"World Health Organization", u8"Alcohol", 2024,
     u8"https://www.who.int/news-room/fact-sheets/detail/alcohol",
     u8"WHO describes alcohol as a toxic, dependence-producing substance associated with noncommunicable disease, "
     u8"injury, and other harms. This population evidence cannot predict an individual outcome or timeline."},
    {u8"WHO-BMI-2025", u8"World Health Organization", u8"Obesity and overweight", 2025,
     u8"https://www.who.int/news-room/fact-sheets/detail/obesity-and-overweight",
     u8"WHO adult BMI groupings and associated population-level health risks; BMI remains a screening index rather "
     u8"than a complete individual assessment."},
    {u8"CDC-BMI-2025", u8"US Centers for Disease Control and Prevention", u8"About Body Mass Index (BMI)", 2025,
     u8"https://www.cdc.gov/bmi/about/index.html",
     u8"BMI is a screening measure and does not directly measure body fat or distinguish fat, muscle, and bone mass."},
    {u8"NLM-MEDLINEPLUS-SYMPTOMS-2026", u8"US National Library of Medicine", u8"Symptoms", 2026,
     u8"https://medlineplus.gov/symptoms.html",
     u8"MedlinePlus provides reviewed symptom vocabulary used here only to structure client confirmation questions. A "
     u8"listed symptom is never assumed to be present and cannot establish a diagnosis."},
    {u8"AHRQ-TEACH-BACK-2024", u8"US Agency for Healthcare Research and Quality", u8"Use the Teach-Back Method: Tool 5",
     2024, u8"https://www.ahrq.gov/health-literacy/improve/precautions/tool5.html",
     u8"Teach-back checks whether information was explained clearly by inviting the client to describe the plan in "
     u8"their own words. It is used here as a communication check, not a test of the client."},
    {u8"CDC-PLAIN-LANGUAGE-2025", u8"US Centers for Disease Control and Prevention",
     u8"Plain Language Materials and Resources", 2025,
     u8"https://www.cdc.gov/health-communication/php/toolkit/plain-language.html",
     u8"CDC plain-language guidance supports putting the most important message first, using familiar words, and "
     u8"dividing information into short logical sections."},
    {u8"FNRI-PINGGANG-PINOY-ADULT", u8"DOST-Food and Nutrition Research Institute",
     u8"Pinggang Pinoy: Healthy food plate for Filipino adults", 2026,
     u8"https://www.fnri.dost.gov.ph/index.php/tools-and-standard/pinggang-pinoy",
     u8"The Philippine plate guide supports balanced per-meal proportions using familiar Go, Grow, and Glow foods. "
     u8"Examples are adaptable to availability, budget, age, sex, and activity."},
    {u8"DOH-EAT-RIGHT-2026", u8"Department of Health - CAR", u8"Easy tips to eating healthier", 2026,
     u8"https://caro.doh.gov.ph/easy-tips-to-eating-healthier/",
     u8"General Philippine healthy-eating messages emphasize more fresh food, less fast food, less added sugar, water, "
     u8"and steaming more often than frying."},
    {u8"PITAHC-HERBS-2026", u8"Philippine Institute of Traditional and Alternative Health Care", u8"Directory of Herbs",
     2026, u8"https://pitahc.gov.ph/directory-of-herbs/",
     u8"Official Philippine herbal references include specific uses, preparations, adverse effects, and consultation "
     u8"reminders. This engine does not convert a wellness intake into an herbal treatment or dose."},
    {u8"NLM-NEGEX-2002", u8"US National Library of Medicine",
     u8"A simple algorithm for identifying negated findings and diseases in discharge summaries", 2002,
     u8"https://pubmed.ncbi.nlm.nih.gov/12123149/",
     u8"The published NegEx approach supports bounded negation cues and limited phrase scope. Halcyrentix uses a "
     u8"conservative exact-term implementation to avoid treating a denied concern as a positive client signal."},
};

// Values are percentages as written, so 18.6 means 18.6 in 100, not a fraction that still needs
// scaling. The two rows have different denominators, registered deaths in one and surveyed adults
// aged 20 to 59 in the other, so they must not be added or ranked against each other. The period
// is text and belongs to the data, while the cited source has its own integer year: the 2023
// deaths row points to a source row holding 2025. The source column takes a single id, unlike the
// "|" lists in the rules, and has to match a row of the source table exactly.
const PopulationStatisticSeed kSeedPopulationStatisticsRows[] = {
    {u8"PH-IHD-DEATHS-2023", u8"Ischaemic heart disease share of registered deaths", 18.6, u8"percent",
     u8"Registered deaths in the Philippines", u8"2023", u8"PSA-DEATHS-2023",
     u8"This national mortality share supports routine cardiovascular prevention conversations; it is not an "
     u8"individual's probability."},
    {u8"PH-ADULT-BMI-2021", u8"Adults classified as overweight or obese using Asia-Pacific BMI groups", 58.5,
     u8"percent", u8"Filipino adults aged 20 to 59 in the 2021 ENNS", u8"2021", u8"FNRI-ENNS-2021",
     u8"This survey prevalence supports practical nutrition and movement conversations; it is not an individual's "
     u8"probability."},
};

// Each row pairs a test (field, operator, text value, two numbers) with the wording to show. The
// BMI bands share their ends, and the wording (23.0-24.9, then at least 25) fits a lower bound
// that is included and an upper one that is not: 64 kg at 1.60 m gives 25.0, which belongs to
// BMI-HIGH alone. Move two neighbouring bounds together, or a gap or overlap appears. For at_least
// the second number is filler, since 140.0 to 0.0 is no range. The last column runs 5-10 for
// priority, 14-25 for attention, 34-45 for information and 80 for routine.
const RuleSeed kSeedRulesRows[] = {
    {u8"BMI-LOW", u8"Nutrition pattern", u8"attention", u8"bmi", u8"range", u8"", 0.0, 18.5,
     u8"Nutrition and weight pattern deserves a closer conversation",
     u8"The height and weight entered produce a BMI below the adult Asia-Pacific reference grouping.",
     u8"Confirm that height and weight were entered correctly|Discuss regular balanced meals and recent unintended "
     u8"weight change|Use this as a conversation prompt, not a diagnosis",
     u8"nutrition|balanced diet", u8"FNRI-ENNS-2021|DOH-HEALTHY-HABITS", 20},
    {u8"BMI-MAINTAIN", u8"Nutrition pattern", u8"routine", u8"bmi", u8"range", u8"", 18.5, 23.0,
     u8"Current height-and-weight pattern supports maintenance goals",
     u8"The calculated adult BMI falls within the Asia-Pacific reference grouping used by the Philippine nutrition "
     u8"survey.",
     u8"Keep meals varied and practical|Continue regular movement|Review the trend over time rather than a single "
     u8"value",
     u8"nutrition|daily wellness", u8"FNRI-ENNS-2021|DOH-HEALTHY-HABITS", 80},
    {u8"BMI-REVIEW", u8"Nutrition pattern", u8"attention", u8"bmi", u8"range", u8"", 23.0, 25.0,
     u8"Weight-related daily habits are a useful wellness priority",
     u8"The calculated adult BMI falls in the 23.0-24.9 Asia-Pacific grouping used by DOST-FNRI.",
     u8"Discuss meal pattern and portion awareness without restrictive advice|Choose sustainable movement the client "
     u8"can repeat|Track changes over time",
     u8"weight management|nutrition|activity", u8"FNRI-ENNS-2021|DOH-HEALTHY-HABITS", 25},
    {u8"BMI-HIGH", u8"Nutrition pattern", u8"priority", u8"bmi", u8"range", u8"", 25.0, 200.0,
     u8"Weight-related and metabolic wellness habits are a priority",
     u8"The calculated adult BMI is at least 25 using the Asia-Pacific grouping reported by DOST-FNRI.",
     u8"Confirm the measurements|Set one realistic food goal and one movement goal|Review blood pressure and other "
     u8"recorded measures in the proper setting",
     u8"weight management|nutrition|activity", u8"FNRI-ENNS-2021|FNRI-CLINICAL-2021|DOH-HEALTHY-HABITS", 10},
    {u8"BP-RECHECK-SYS", u8"Recorded blood pressure", u8"priority", u8"bp_systolic", u8"at_least", u8"", 140.0, 0.0,
     u8"The recorded blood pressure should be repeated correctly",
     u8"The systolic value entered is at or above the population-surveillance threshold used in WHO reporting. One "
     u8"intake reading cannot diagnose hypertension.",
     u8"Let the client rest quietly and repeat with a suitable cuff|Record both readings and the time|Do not use this "
     u8"value to justify a supplement",
     u8"", u8"WHO-PHL-2024|FNRI-CLINICAL-2021", 5},
    {u8"BP-RECHECK-DIA", u8"Recorded blood pressure", u8"priority", u8"bp_diastolic", u8"at_least", u8"", 90.0, 0.0,
     u8"The recorded blood pressure should be repeated correctly",
     u8"The diastolic value entered is at or above the population-surveillance threshold used in WHO reporting. One "
     u8"intake reading cannot diagnose hypertension.",
     u8"Let the client rest quietly and repeat with a suitable cuff|Record both readings and the time|Do not use this "
     u8"value to justify a supplement",
     u8"", u8"WHO-PHL-2024|FNRI-CLINICAL-2021", 5},
    {u8"GLUCOSE-CONTEXT", u8"Recorded blood glucose", u8"information", u8"blood_sugar", u8"present", u8"", 0.0, 0.0,
     u8"Blood-glucose context is needed before interpretation",
     u8"A glucose number was entered, but the intake does not identify whether it was fasting, random, or taken with a "
     u8"calibrated meter.",
     u8"Record fasting or random status, units, time and device|Keep the supplied number unchanged|Do not infer "
     u8"diabetes from this entry",
     u8"", u8"FNRI-CLINICAL-2021", 45},
    {u8"SMOKING", u8"Tobacco-free routine", u8"priority", u8"smoking", u8"not_equal", u8"no", 0.0, 0.0,
     u8"A tobacco-free plan is a high-value wellness step", u8"The client reported current or occasional smoking.",
     u8"Ask whether the client is ready to reduce or stop|Identify common triggers|Choose a specific tobacco-free next "
     u8"step",
     u8"", u8"FNRI-CLINICAL-2021|DOH-HEALTHY-HABITS", 8},
    {u8"ACTIVITY", u8"Daily movement", u8"attention", u8"activity", u8"equals", u8"sedentary", 0.0, 0.0,
     u8"Daily movement is a practical priority", u8"The client described their current activity as sedentary.",
     u8"Start with short manageable movement periods|Choose activities that fit the client's routine|Increase "
     u8"gradually based on comfort",
     u8"activity|daily energy", u8"FNRI-CLINICAL-2021|DOH-HEALTHY-HABITS", 18},
    {u8"SLEEP", u8"Sleep routine", u8"attention", u8"sleep", u8"equals", u8"poor", 0.0, 0.0,
     u8"Sleep routine deserves focused support", u8"The client described current sleep quality as poor.",
     u8"Agree on a consistent sleep and wake window|Reduce stimulating activities before bed|Track sleep quality for "
     u8"one to two weeks",
     u8"sleep|calm|relaxation", u8"DOH-HEALTHY-HABITS", 15},
    {u8"STRESS", u8"Stress routine", u8"attention", u8"stress", u8"equals", u8"high", 0.0, 0.0,
     u8"Stress-management habits are a current priority", u8"The client described current stress as high.",
     u8"Identify the main daily stress trigger|Choose one brief calming practice|Review sleep, workload and social "
     u8"support together",
     u8"stress|calm|relaxation", u8"DOH-HEALTHY-HABITS", 14},
    {u8"ALCOHOL", u8"Alcohol pattern", u8"attention", u8"alcohol", u8"equals", u8"frequently", 0.0, 0.0,
     u8"Alcohol use deserves a practical review", u8"The client reported frequent alcohol use.",
     u8"Clarify frequency and amount without judgment|Choose alcohol-free days|Discuss how alcohol relates to sleep, "
     u8"meals and goals",
     u8"", u8"FNRI-CLINICAL-2021|DOH-HEALTHY-HABITS", 17},
    {u8"DIET", u8"Food pattern", u8"attention", u8"diet", u8"contains_any", u8"high-fat|high-carb|fast food", 0.0, 0.0,
     u8"A more balanced food pattern may support the client's goals",
     u8"The selected diet pattern suggests an opportunity to improve food variety and meal quality.",
     u8"Add affordable vegetables or fruit where practical|Choose minimally processed staples more often|Set one "
     u8"specific meal improvement",
     u8"nutrition|balanced diet", u8"FNRI-CLINICAL-2021|DOH-HEALTHY-HABITS", 22},
    {u8"GOAL-SLEEP", u8"Sleep goal", u8"information", u8"goal_text", u8"contains_any", u8"sleep|insomnia|rest", 0.0,
     0.0, u8"The client wants better sleep", u8"Sleep was mentioned in the client's concern or wellness goal.",
     u8"Clarify the main sleep difficulty|Agree on one routine change|Review progress at the next consultation",
     u8"sleep|calm|relaxation", u8"DOH-HEALTHY-HABITS", 35},
    {u8"GOAL-STRESS", u8"Stress goal", u8"information", u8"goal_text", u8"contains_any", u8"stress|calm|relax|anxiety",
     0.0, 0.0, u8"The client wants practical stress support",
     u8"Stress or calm was mentioned in the client's concern or wellness goal.",
     u8"Ask what a better day would look like|Choose one short calming practice|Track what helps",
     u8"stress|calm|relaxation", u8"DOH-HEALTHY-HABITS", 36},
    {u8"GOAL-DIGESTION", u8"Digestive comfort goal", u8"information", u8"goal_text", u8"contains_any",
     u8"digest|bloat|constipation|bowel|stomach", 0.0, 0.0, u8"The client wants better digestive comfort",
     u8"Digestive comfort was mentioned in the client's own words.",
     u8"Clarify timing and food pattern|Review hydration and meal regularity|Track changes without assuming a cause",
     u8"digestive support|fiber|hydration", u8"DOH-HEALTHY-HABITS", 37},
    {u8"GOAL-ENERGY", u8"Daily energy goal", u8"information", u8"goal_text", u8"contains_any",
     u8"energy|fatigue|tired|weak", 0.0, 0.0, u8"The client wants steadier daily energy",
     u8"Energy or fatigue was mentioned in the client's own words.",
     u8"Review sleep, meal timing, hydration and activity together|Identify the time of day energy drops|Choose one "
     u8"measurable routine change",
     u8"daily energy|nutrition|hydration", u8"DOH-HEALTHY-HABITS", 38},
    {u8"GOAL-HYDRATION", u8"Hydration goal", u8"information", u8"goal_text", u8"contains_any", u8"hydrat|water|fluid",
     0.0, 0.0, u8"Hydration is part of the client's stated goal",
     u8"Hydration or water intake was mentioned in the client's own words.",
     u8"Estimate the current routine|Use regular water prompts if appropriate|Review progress rather than promising an "
     u8"outcome",
     u8"hydration", u8"DOH-HEALTHY-HABITS", 39},
    {u8"HYDRATION-LOW", u8"Hydration routine", u8"attention", u8"hydration", u8"equals", u8"Under 4 glasses", 0.0, 0.0,
     u8"Daily hydration routine deserves review",
     u8"The client reported usually drinking fewer than four glasses of fluid a day.",
     u8"Clarify cup size and usual drinks|Use convenient hydration prompts where appropriate|Track the routine without "
     u8"assigning a fixed target",
     u8"hydration|daily wellness", u8"DOH-HEALTHY-HABITS", 23},
    {u8"MEALS-IRREGULAR", u8"Meal routine", u8"attention", u8"meals", u8"equals", u8"Irregular", 0.0, 0.0,
     u8"Meal timing is a practical wellness focus", u8"The client described their usual meal schedule as irregular.",
     u8"Identify the meal most often missed|Plan one realistic regular meal or snack|Track energy and comfort around "
     u8"meal timing",
     u8"balanced meals|daily energy", u8"DOH-HEALTHY-HABITS", 24},
    {u8"SLEEP-HOURS-LOW", u8"Sleep duration", u8"attention", u8"sleep_hours", u8"range", u8"", 0.0, 6.0,
     u8"Reported sleep duration deserves a closer conversation",
     u8"The client entered fewer than six hours of usual sleep.",
     u8"Confirm weekday and weekend timing|Choose one repeatable wind-down step|Track sleep duration and morning "
     u8"energy",
     u8"sleep support|recovery routine", u8"DOH-HEALTHY-HABITS", 16},
    {u8"CAFFEINE-HIGH", u8"Caffeine routine", u8"attention", u8"caffeine", u8"equals", u8"3+ daily", 0.0, 0.0,
     u8"Caffeine timing and amount may be useful to review",
     u8"The client reported three or more caffeinated drinks a day.",
     u8"Clarify drink size and timing|Avoid abrupt changes when intake is high|Review the relationship with sleep and "
     u8"daily energy",
     u8"calm routine|sleep support", u8"DOH-HEALTHY-HABITS", 19},
    {u8"WORK-SCHEDULE", u8"Daily schedule", u8"information", u8"work_pattern", u8"contains_any",
     u8"shift|night|variable", 0.0, 0.0, u8"The wellness plan should fit the client's work schedule",
     u8"The client reported shift, night, or variable work, which can affect the practicality of meal, movement, and "
     u8"sleep routines.",
     u8"Build the plan around actual work hours|Choose portable food and movement options|Use a consistent recovery "
     u8"anchor where possible",
     u8"daily routine|recovery support", u8"DOH-HEALTHY-HABITS", 34},
};

// The id in the first column is the key that the body-system rules, the guidance and the
// connections repeat, so renaming one means editing all of those tables. The fourth column lists
// the intake context of the area, using raw names where a rule tests a derived one: blood_pressure
// stands beside rules on bp_systolic and bp_diastolic, and height and weight beside the rule on
// bmi. Every field tested for a system has its counterpart in this list, but not the reverse:
// heart-circulation lists activity without a rule on it. The order numbers leave gaps, so 15 fits
// between 10 and 20 without renumbering.
const BodySystemSeed kSeedBodySystemsRows[] = {
    {u8"heart-circulation", u8"Heart & circulation",
     u8"This area brings together circulation-related concerns, recorded blood pressure, movement, and tobacco "
     u8"context.",
     u8"blood_pressure|smoking|activity|conditions_text|concern_goal_text",
     u8"Review the entered blood-pressure context|Discuss movement, smoking and daily routines|Choose one practical "
     u8"circulation-support habit",
     10},
    {u8"blood-nutrient-transport", u8"Blood & nutrient transport",
     u8"This area keeps client-reported anemia, iron, hemoglobin, or nutrient-transport context visible for a clear "
     u8"wellness conversation.",
     u8"diet|conditions_text|concern_goal_text",
     u8"Confirm the exact concern and any recorded information|Review meal quality and energy patterns together|Keep "
     u8"reported history separate from software observations",
     15},
    {u8"metabolism-blood-sugar", u8"Metabolism & blood sugar",
     u8"This area brings together meal pattern, energy, body measurements, activity, and any glucose information "
     u8"entered in the intake.",
     u8"blood_sugar|diet|meals|activity|height|weight|conditions_text|concern_goal_text",
     u8"Review meal timing and daily energy|Keep recorded values in their original context|Agree on one sustainable "
     u8"food or movement goal",
     20},
    {u8"digestive", u8"Digestive system",
     u8"This area focuses on comfort after meals, regularity, food pattern, and the client's own digestive experience.",
     u8"diet|meals|hydration|conditions_text|concern_goal_text",
     u8"Ask when discomfort usually appears|Review meal regularity, food variety and hydration|Track one digestive "
     u8"pattern in simple language",
     30},
    {u8"liver-gallbladder", u8"Liver & gallbladder wellness",
     u8"This area reviews client-reported liver or gallbladder context together with alcohol and general food "
     u8"patterns.",
     u8"alcohol|diet|conditions_text|concern_goal_text",
     u8"Review alcohol frequency without judgment|Discuss balanced meals and minimally processed foods|Keep "
     u8"detoxification and disease claims out of the conversation",
     40},
    {u8"kidney-urinary", u8"Kidney, urinary & hydration",
     u8"This area organizes the client's hydration routine and any urinary or fluid-balance concerns they reported.",
     u8"hydration|conditions_text|concern_goal_text",
     u8"Clarify the usual water routine|Ask about the timing of the reported concern|Set a simple hydration-tracking "
     u8"goal when appropriate",
     50},
    {u8"respiratory", u8"Respiratory system",
     u8"This area reviews breathing concerns, smoking context, activity, and any oxygen value entered in the intake.",
     u8"oxygen_saturation|smoking|activity|conditions_text|concern_goal_text",
     u8"Keep any oxygen value exactly as recorded|Discuss smoke exposure and comfortable activity|Use the client's own "
     u8"words when describing breathing",
     60},
    {u8"brain-nervous", u8"Brain, nervous system & stress",
     u8"This area connects the client's reported focus, mood, headaches, and stress experience with their daily "
     u8"routine.",
     u8"stress|sleep|sleep_hours|caffeine|work_pattern|conditions_text|concern_goal_text",
     u8"Identify the main source of daily strain|Discuss a brief calming routine|Track focus, mood or headache "
     u8"patterns without assuming a cause",
     70},
    {u8"sleep-recovery", u8"Sleep & recovery",
     u8"This area looks at sleep quality, daily recovery, stress, activity, and how rested the client feels.",
     u8"sleep|sleep_hours|stress|activity|caffeine|work_pattern|conditions_text|concern_goal_text",
     u8"Clarify sleep and wake times|Discuss the evening routine and daily activity|Choose one change to review at the "
     u8"next conversation",
     80},
    {u8"muscle-bone-joint", u8"Muscles, bones & joints",
     u8"This area organizes movement, mobility, and any muscle, bone, or joint concerns supplied by the client.",
     u8"activity|conditions_text|concern_goal_text",
     u8"Ask which movements feel comfortable or difficult|Review the current activity routine|Choose a gradual and "
     u8"realistic movement goal",
     90},
    {u8"immune-resilience", u8"Immune & lymphatic resilience",
     u8"This area keeps client-reported immune, allergy, infection-frequency, or recovery concerns visible without "
     u8"labeling a condition.",
     u8"sleep|stress|allergies|conditions_text|concern_goal_text",
     u8"Confirm the concern in the client's own words|Review sleep, meals and recovery together|Record patterns rather "
     u8"than claiming immune strength",
     100},
    {u8"hormonal-reproductive", u8"Hormonal & reproductive wellness",
     u8"This area presents only hormonal or reproductive information the client chose to provide.",
     u8"conditions_text|concern_goal_text",
     u8"Confirm which concern matters most to the client|Keep reported history separate from software observations|Use "
     u8"neutral and respectful language",
     110},
    {u8"skin-hair-nails", u8"Skin, hair & nails",
     u8"This area organizes visible wellness concerns involving skin, hair, or nails together with stated goals and "
     u8"food context.",
     u8"diet|conditions_text|concern_goal_text",
     u8"Clarify when the concern began|Discuss routine, food variety and hydration as general context|Track visible "
     u8"changes without assuming a cause",
     120},
    {u8"oral-dental", u8"Oral & dental wellness",
     u8"This area organizes client-reported mouth, teeth, gum, or oral-comfort concerns and their daily care routine.",
     u8"diet|smoking|conditions_text|concern_goal_text",
     u8"Clarify the client's main oral-comfort concern|Review daily cleaning and food or drink frequency|Track changes "
     u8"using simple non-diagnostic language",
     130},
    {u8"eyes-vision", u8"Eyes & visual comfort",
     u8"This area keeps client-reported eye strain, visual comfort, or screen-related concerns visible in the "
     u8"consultation.",
     u8"sleep|conditions_text|concern_goal_text",
     u8"Clarify when eye strain or visual discomfort appears|Review screen breaks, lighting and sleep context|Track "
     u8"patterns without assuming a cause",
     140},
    {u8"ears-balance", u8"Ears, hearing & balance",
     u8"This area organizes client-reported hearing, ear-comfort, dizziness, or balance context for a careful wellness "
     u8"conversation.",
     u8"conditions_text|concern_goal_text",
     u8"Clarify the reported sensation and timing|Review noise exposure, hydration and regular meals|Track triggers "
     u8"without labeling a condition",
     150},
};

// The integer before the explanation is 8 for a system's client_narrative row and 4 or 2 for the
// recorded or selected answers. Weaker rows can outweigh the 8 if a reader adds them: the other
// sleep-recovery rows come to 4 + 2 + 4 + 2 = 12. The system is given by the second column, not
// the id prefix, as both BS-NER and BS-BRN rows belong to brain-nervous, and rows of one system
// are not all adjacent. The limits 140, 90, 23.0 and 6.0 and answers such as "Under 4 glasses"
// also occur in the general rules, so change both tables together.
const BodySystemRuleSeed kSeedBodySystemRulesRows[] = {
    {u8"BS-HRT-DIRECT", u8"heart-circulation", u8"client_narrative", u8"contains_any",
     u8"heart|blood pressure|hypertension|cholesterol|triglyceride|palpitation|circulation|chest", 0.0, 0.0, 8,
     u8"The client directly reported heart or circulation context."},
    {u8"BS-HRT-BP-SYS", u8"heart-circulation", u8"bp_systolic", u8"at_least", u8"", 140.0, 0.0, 4,
     u8"The recorded systolic blood-pressure value makes correct rechecking a discussion topic."},
    {u8"BS-HRT-BP-DIA", u8"heart-circulation", u8"bp_diastolic", u8"at_least", u8"", 90.0, 0.0, 4,
     u8"The recorded diastolic blood-pressure value makes correct rechecking a discussion topic."},
    {u8"BS-HRT-SMOKE", u8"heart-circulation", u8"smoking", u8"not_equal", u8"no", 0.0, 0.0, 2,
     u8"The reported smoking pattern is relevant to a circulation-wellness conversation."},
    {u8"BS-BLD-DIRECT", u8"blood-nutrient-transport", u8"client_narrative", u8"contains_any",
     u8"anemia|low iron|iron deficiency|hemoglobin|nutrient transport", 0.0, 0.0, 8,
     u8"The client directly reported anemia, iron, hemoglobin, or nutrient-transport context."},
    {u8"BS-BLD-DIET", u8"blood-nutrient-transport", u8"diet", u8"present", u8"", 0.0, 0.0, 2,
     u8"The selected food pattern provides general nutrition context for this discussion."},
    {u8"BS-MET-DIRECT", u8"metabolism-blood-sugar", u8"client_narrative", u8"contains_any",
     u8"diabetes|pre-diabetes|prediabetes|insulin|blood sugar|glucose|obesity|metabolic|weight|energy|fatigue", 0.0,
     0.0, 8, u8"The client directly reported metabolism, weight, glucose, or energy context."},
    {u8"BS-MET-GLUCOSE", u8"metabolism-blood-sugar", u8"blood_sugar", u8"present", u8"", 0.0, 0.0, 4,
     u8"A blood-glucose value was supplied and should remain in its recorded context."},
    {u8"BS-MET-BMI", u8"metabolism-blood-sugar", u8"bmi", u8"range", u8"", 23.0, 200.0, 4,
     u8"The entered height and weight support a practical nutrition and movement discussion."},
    {u8"BS-MET-ACTIVITY", u8"metabolism-blood-sugar", u8"activity", u8"equals", u8"sedentary", 0.0, 0.0, 2,
     u8"The client described their activity as sedentary."},
    {u8"BS-DIG-DIRECT", u8"digestive", u8"client_narrative", u8"contains_any",
     u8"digest|stomach|bloat|constipation|bowel|diarrhea|reflux|acid|gut|appetite", 0.0, 0.0, 8,
     u8"The client directly reported digestive-comfort context."},
    {u8"BS-DIG-DIET", u8"digestive", u8"diet", u8"contains_any", u8"high-fat|high-carb|fast food|other", 0.0, 0.0, 2,
     u8"The selected food pattern provides context for a digestive-wellness discussion."},
    {u8"BS-LIV-DIRECT", u8"liver-gallbladder", u8"client_narrative", u8"contains_any",
     u8"liver|fatty liver|gall|bile|hepatitis", 0.0, 0.0, 8,
     u8"The client directly reported liver or gallbladder context."},
    {u8"BS-LIV-ALCOHOL", u8"liver-gallbladder", u8"alcohol", u8"equals", u8"frequently", 0.0, 0.0, 2,
     u8"Frequent alcohol use was reported in the intake."},
    {u8"BS-KID-DIRECT", u8"kidney-urinary", u8"client_narrative", u8"contains_any",
     u8"kidney|renal|urine|urinary|bladder|stone|hydration|water|fluid|swelling", 0.0, 0.0, 8,
     u8"The client directly reported kidney, urinary, hydration, or fluid-balance context."},
    {u8"BS-RES-DIRECT", u8"respiratory", u8"client_narrative", u8"contains_any",
     u8"lung|breath|asthma|cough|respiratory|oxygen|shortness of breath", 0.0, 0.0, 8,
     u8"The client directly reported breathing or respiratory context."},
    {u8"BS-RES-OXYGEN", u8"respiratory", u8"oxygen_saturation", u8"present", u8"", 0.0, 0.0, 4,
     u8"An oxygen-saturation value was entered and is kept exactly as supplied."},
    {u8"BS-RES-SMOKE", u8"respiratory", u8"smoking", u8"not_equal", u8"no", 0.0, 0.0, 2,
     u8"The reported smoking pattern is relevant to respiratory wellness."},
    {u8"BS-NER-DIRECT", u8"brain-nervous", u8"client_narrative", u8"contains_any",
     u8"brain|focus|memory|migraine|headache|nerve|anxiety|panic|mood|stress|calm", 0.0, 0.0, 8,
     u8"The client directly reported nervous-system, focus, mood, headache, or stress context."},
    {u8"BS-NER-STRESS", u8"brain-nervous", u8"stress", u8"equals", u8"high", 0.0, 0.0, 4,
     u8"The client described current stress as high."},
    {u8"BS-SLP-DIRECT", u8"sleep-recovery", u8"client_narrative", u8"contains_any",
     u8"sleep|insomnia|rest|tired|fatigue|recovery", 0.0, 0.0, 8,
     u8"The client directly reported sleep, tiredness, or recovery context."},
    {u8"BS-SLP-QUALITY", u8"sleep-recovery", u8"sleep", u8"equals", u8"poor", 0.0, 0.0, 4,
     u8"The client described current sleep quality as poor."},
    {u8"BS-SLP-STRESS", u8"sleep-recovery", u8"stress", u8"equals", u8"high", 0.0, 0.0, 2,
     u8"High stress can be discussed alongside the reported sleep routine."},
    {u8"BS-MUS-DIRECT", u8"muscle-bone-joint", u8"client_narrative", u8"contains_any",
     u8"muscle|bone|joint|arthritis|back pain|mobility|cramp|weakness|exercise", 0.0, 0.0, 8,
     u8"The client directly reported muscle, bone, joint, or mobility context."},
    {u8"BS-MUS-ACTIVITY", u8"muscle-bone-joint", u8"activity", u8"equals", u8"sedentary", 0.0, 0.0, 2,
     u8"The current activity pattern supports a gradual movement conversation."},
    {u8"BS-IMM-DIRECT", u8"immune-resilience", u8"client_narrative", u8"contains_any",
     u8"immune|infection|allergy|inflammation|fever|frequent cold|resilience", 0.0, 0.0, 8,
     u8"The client directly reported immune, allergy, infection-frequency, or resilience context."},
    {u8"BS-IMM-SLEEP", u8"immune-resilience", u8"sleep", u8"equals", u8"poor", 0.0, 0.0, 2,
     u8"Poor sleep was reported and can be discussed as general recovery context."},
    {u8"BS-HOR-DIRECT", u8"hormonal-reproductive", u8"client_narrative", u8"contains_any",
     u8"hormone|thyroid|pcos|menstrual|cycle|menopause|reproductive", 0.0, 0.0, 8,
     u8"The client directly reported hormonal or reproductive context."},
    {u8"BS-SKIN-DIRECT", u8"skin-hair-nails", u8"client_narrative", u8"contains_any",
     u8"skin|acne|rash|eczema|hair|nail|itch", 0.0, 0.0, 8,
     u8"The client directly reported skin, hair, or nail context."},
    {u8"BS-SKIN-DIET", u8"skin-hair-nails", u8"diet", u8"contains_any", u8"high-fat|high-carb|fast food", 0.0, 0.0, 2,
     u8"The selected food pattern provides general lifestyle context for this discussion."},
    {u8"BS-ORAL-DIRECT", u8"oral-dental", u8"client_narrative", u8"contains_any",
     u8"mouth|oral|tooth|teeth|dental|gum|bad breath|cavity|chewing", 0.0, 0.0, 8,
     u8"The client directly reported oral, dental, gum, or mouth-comfort context."},
    {u8"BS-ORAL-SMOKE", u8"oral-dental", u8"smoking", u8"not_equal", u8"no", 0.0, 0.0, 2,
     u8"The reported smoking pattern is relevant to an oral-wellness conversation."},
    {u8"BS-EYE-DIRECT", u8"eyes-vision", u8"client_narrative", u8"contains_any",
     u8"eye|vision|visual|blurred|screen strain|dry eyes", 0.0, 0.0, 8,
     u8"The client directly reported eye, vision, or visual-comfort context."},
    {u8"BS-EYE-SLEEP", u8"eyes-vision", u8"sleep", u8"equals", u8"poor", 0.0, 0.0, 2,
     u8"Poor sleep was reported and can be discussed alongside visual comfort."},
    {u8"BS-EAR-DIRECT", u8"ears-balance", u8"client_narrative", u8"contains_any",
     u8"ear|hearing|dizzy|dizziness|vertigo|balance|ringing|tinnitus", 0.0, 0.0, 8,
     u8"The client directly reported ear, hearing, dizziness, or balance context."},
    {u8"BS-KID-HYDRATION", u8"kidney-urinary", u8"hydration", u8"equals", u8"Under 4 glasses", 0.0, 0.0, 2,
     u8"The reported hydration routine is relevant to this wellness conversation."},
    {u8"BS-DIG-MEALS", u8"digestive", u8"meals", u8"equals", u8"Irregular", 0.0, 0.0, 2,
     u8"Irregular meal timing can be discussed alongside digestive comfort."},
    {u8"BS-MET-MEALS", u8"metabolism-blood-sugar", u8"meals", u8"equals", u8"Irregular", 0.0, 0.0, 2,
     u8"Irregular meal timing is relevant to daily energy and metabolic routine."},
    {u8"BS-SLP-HOURS", u8"sleep-recovery", u8"sleep_hours", u8"range", u8"", 0.0, 6.0, 4,
     u8"The client reported fewer than six hours of usual sleep."},
    {u8"BS-SLP-CAFFEINE", u8"sleep-recovery", u8"caffeine", u8"equals", u8"3+ daily", 0.0, 0.0, 2,
     u8"The reported caffeine routine can be reviewed alongside sleep and recovery."},
    {u8"BS-BRN-WORK", u8"brain-nervous", u8"work_pattern", u8"contains_any", u8"shift|night|variable", 0.0, 0.0, 2,
     u8"The reported work schedule provides context for stress, focus, and recovery routines."},
};

// There is one row for each body system, keyed by the system id alone, with no rule id or order
// number of its own. The rows currently follow the order of the body-system table, but a lookup
// should use the id, because inserting a system in one table only would shift every later
// position. The three middle texts cover food, daily routine and what to track, in that sequence;
// all are plain strings, so swapping two of them still compiles and shows the wrong advice under
// each heading. Only the last column is a "|" list, and the commas inside the sentences separate
// nothing.
const BodySystemGuidanceSeed kSeedBodySystemGuidanceRows[] = {
    {u8"heart-circulation",
     u8"Build meals around vegetables, fruit, fiber-rich staples, and less heavily processed food.",
     u8"Use comfortable repeatable movement and tobacco-free routines as the main daily foundation.",
     u8"Record blood pressure only with date, time, rest period, and measurement context.",
     u8"circulation support|daily movement|heart-healthy nutrition"},
    {u8"blood-nutrient-transport",
     u8"Choose varied meals with protein and naturally iron-containing foods; do not assume a supplement is needed.",
     u8"Support regular meals, hydration, sleep, and manageable activity for steady daily energy.",
     u8"Track energy patterns and retain any recorded laboratory information exactly as supplied.",
     u8"nutrient support|daily energy|balanced nutrition"},
    {u8"metabolism-blood-sugar",
     u8"Use balanced portions, fiber-rich foods, and regular meal timing rather than restrictive promises.",
     u8"Pair meals with sustainable movement and a consistent sleep routine.",
     u8"Track meal timing, hunger, energy, and any glucose value with its original fasting or random context.",
     u8"metabolic wellness|balanced meals|daily energy"},
    {u8"digestive",
     u8"Increase food variety gradually and include fiber-rich choices that fit the client's comfort and budget.",
     u8"Encourage unhurried meals, regular timing, and an appropriate hydration routine.",
     u8"Use a simple meal-and-comfort diary to identify patterns without assuming a cause.",
     u8"digestive comfort|fiber support|meal routine"},
    {u8"liver-gallbladder",
     u8"Emphasize varied minimally processed foods and avoid using foods or products as a promised cleanse.",
     u8"Review alcohol-free days, sleep consistency, and regular meals as practical foundations.",
     u8"Track alcohol frequency and meal patterns using neutral language.",
     u8"liver wellness|antioxidant nutrition|balanced diet"},
    {u8"kidney-urinary",
     u8"Use a balanced food pattern and avoid assigning a fixed water target when individual needs or restrictions are "
     u8"unknown.",
     u8"Build regular hydration and restroom routines while respecting any existing fluid restriction.",
     u8"Track fluids and the timing of urinary or swelling concerns without interpreting them as a diagnosis.",
     u8"hydration support|fluid balance|daily wellness"},
    {u8"respiratory", u8"Support general nutrition with varied whole foods and regular hydration.",
     u8"Prioritize smoke-free air, comfortable activity, breathing pauses, and good ventilation.",
     u8"Record breathing comfort, exposure triggers, and any oxygen value exactly as entered.",
     u8"respiratory wellness|smoke-free routine|breathing comfort"},
    {u8"brain-nervous", u8"Use regular balanced meals and hydration to support a steady daily routine.",
     u8"Add brief calming pauses, comfortable movement, screen breaks, and consistent sleep.",
     u8"Track focus, mood, stress, or headache patterns in the client's own words.",
     u8"focus support|calm routine|stress wellness"},
    {u8"sleep-recovery", u8"Review late caffeine, heavy evening meals, and meal regularity as sleep context.",
     u8"Create a repeatable wind-down period with a consistent sleep and wake window.",
     u8"Keep a short sleep log covering timing, awakenings, and morning energy.",
     u8"sleep support|relaxation|recovery routine"},
    {u8"muscle-bone-joint", u8"Use varied meals with adequate protein and mineral-rich foods as a general foundation.",
     u8"Choose gradual mobility, comfortable strength, rest, and pacing that the client can repeat.",
     u8"Track which movements feel comfortable and how activity changes through the week.",
     u8"joint comfort|mobility support|active lifestyle"},
    {u8"immune-resilience",
     u8"Encourage varied plant foods, adequate protein, and regular meals instead of immunity promises.",
     u8"Support sleep, recovery time, hand hygiene, activity, and stress-management habits.",
     u8"Track seasonal or recurring patterns without labeling immune strength or deficiency.",
     u8"immune wellness|recovery support|nutrition variety"},
    {u8"hormonal-reproductive", u8"Use regular balanced meals and avoid claiming that one food corrects hormones.",
     u8"Support sleep, manageable activity, stress routines, and respectful cycle awareness where relevant.",
     u8"Track cycle or symptom timing only when the client chooses to do so.",
     u8"hormonal wellness|women's wellness|daily balance"},
    {u8"skin-hair-nails", u8"Review food variety, protein, fruit, vegetables, and hydration as general context.",
     u8"Use a gentle consistent care routine and avoid introducing many changes at once.",
     u8"Track visible changes, possible exposures, and timing without assuming an internal cause.",
     u8"skin wellness|hair and nail support|antioxidant nutrition"},
    {u8"oral-dental", u8"Reduce frequent sugary drinks and snacks while supporting water and balanced meals.",
     u8"Maintain regular brushing, interdental cleaning, and a consistent oral-care routine.",
     u8"Track discomfort, sensitivity, gum changes, and food triggers in clear language.",
     u8"oral wellness|fresh breath|daily oral care"},
    {u8"eyes-vision", u8"Include varied colorful foods and regular hydration as general wellness foundations.",
     u8"Use screen breaks, comfortable lighting, blinking pauses, and consistent sleep.",
     u8"Track when strain, dryness, or visual discomfort appears and what activity preceded it.",
     u8"eye wellness|visual comfort|screen support"},
    {u8"ears-balance",
     u8"Support regular meals and hydration without claiming they correct hearing or balance conditions.",
     u8"Use sensible hearing protection and make position changes gradually when comfort requires it.",
     u8"Track timing, noise exposure, movement, meals, and hydration around reported sensations.",
     u8"hearing wellness|balance support|daily hydration"},
};

// The two numbers are limits only for the number type; text, array and blood_pressure rows carry
// 0.0 and 0.0 as filler, and reading those as a range would reject nearly any value. Height and
// weight are both required, and BMI needs both; the minimum of 30 for height, once applied, also
// keeps zero out of the BMI divisor. Blood pressure has its own type because one answer holds two
// numbers: 150/95 supplies 150 for bp_systolic and 95 for bp_diastolic. Labels can differ from
// keys, as gender is shown as "Sex", so code and rules must refer to the key.
const IntakeFieldRuleSeed kSeedIntakeFieldRulesRows[] = {
    {u8"name", u8"Client name", u8"text", 0.0, 0.0, true, 10},
    {u8"age", u8"Age", u8"number", 1.0, 120.0, true, 20},
    {u8"gender", u8"Sex", u8"text", 0.0, 0.0, true, 30},
    {u8"height", u8"Height", u8"number", 30.0, 250.0, true, 40},
    {u8"weight", u8"Weight", u8"number", 1.0, 500.0, true, 50},
    {u8"blood_pressure", u8"Blood pressure", u8"blood_pressure", 0.0, 0.0, false, 60},
    {u8"blood_sugar", u8"Blood glucose", u8"number", 0.0, 1000.0, false, 70},
    {u8"oxygen_saturation", u8"Oxygen saturation", u8"number", 0.0, 100.0, false, 80},
    {u8"diet", u8"Food pattern", u8"text", 0.0, 0.0, false, 90},
    {u8"sleep", u8"Sleep quality", u8"text", 0.0, 0.0, false, 100},
    {u8"stress", u8"Stress level", u8"text", 0.0, 0.0, false, 110},
    {u8"activity", u8"Physical activity", u8"text", 0.0, 0.0, false, 120},
    {u8"smoking", u8"Smoking", u8"text", 0.0, 0.0, false, 130},
    {u8"alcohol", u8"Alcohol use", u8"text", 0.0, 0.0, false, 140},
    {u8"concerns", u8"Primary concern", u8"text", 0.0, 0.0, false, 150},
    {u8"wellness_goals", u8"Wellness goal", u8"text", 0.0, 0.0, false, 160},
    {u8"conditions", u8"Reported background", u8"array", 0.0, 0.0, false, 170},
    {u8"pulse", u8"Pulse description", u8"text", 0.0, 0.0, false, 180},
    {u8"temperature", u8"Temperature description", u8"text", 0.0, 0.0, false, 190},
    {u8"hydration", u8"Usual hydration", u8"text", 0.0, 0.0, false, 200},
    {u8"meals", u8"Meal schedule", u8"text", 0.0, 0.0, false, 210},
    {u8"sleep_hours", u8"Usual sleep hours", u8"number", 0.0, 24.0, false, 220},
    {u8"caffeine", u8"Caffeine use", u8"text", 0.0, 0.0, false, 230},
    {u8"work_pattern", u8"Work schedule", u8"text", 0.0, 0.0, false, 240},
    {u8"medications", u8"Current medicines", u8"text", 0.0, 0.0, false, 250},
    {u8"supplements", u8"Current supplements", u8"text", 0.0, 0.0, false, 260},
    {u8"allergies", u8"Allergies or sensitivities", u8"text", 0.0, 0.0, false, 270},
    {u8"pregnancy_status", u8"Pregnancy or breastfeeding context", u8"text", 0.0, 0.0, false, 280},
    {u8"consultation_notes", u8"Other consultation context", u8"text", 0.0, 0.0, false, 290},
    {u8"concern_duration", u8"Concern duration", u8"text", 0.0, 0.0, false, 300},
    {u8"readiness", u8"Readiness for change", u8"text", 0.0, 0.0, false, 310},
    {u8"preferred_focus", u8"Preferred wellness focus", u8"text", 0.0, 0.0, false, 320},
    {u8"food_preferences", u8"Food preferences or restrictions", u8"text", 0.0, 0.0, false, 330},
    {u8"movement_context", u8"Movement comfort or limitations", u8"text", 0.0, 0.0, false, 340},
    {u8"daily_barriers", u8"Daily barriers", u8"text", 0.0, 0.0, false, 350},
    {u8"followup_preference", u8"Follow-up preference", u8"text", 0.0, 0.0, false, 360},
};

// The 2 after the list of system ids is a count, smaller than each list, so a connection does not
// need all of its areas. High stress shows how this can work: it meets BS-NER-STRESS and
// BS-SLP-STRESS, which gives brain-nervous and sleep-recovery, two members of rest-recovery-loop.
// The same pair is also listed in hormonal-rest-loop, so one answer can reach more than one
// connection, and the order numbers 10 and 60 tell them apart. A foreign key compares a whole
// column value, so it cannot check ids inside a "|" list; a misspelled id here would simply never
// match a system.
const WellnessConnectionSeed kSeedWellnessConnectionsRows[] = {
    {u8"rest-recovery-loop", u8"Stress, sleep & recovery loop", u8"brain-nervous|sleep-recovery|immune-resilience", 2,
     u8"These areas often share daily routine context, so discussing them together can produce a simpler plan.",
     u8"Begin with the client's main stress or sleep concern|Choose one evening or recovery habit|Track morning energy "
     u8"and perceived recovery",
     10},
    {u8"energy-movement-loop", u8"Energy, metabolism & movement",
     u8"metabolism-blood-sugar|sleep-recovery|muscle-bone-joint|heart-circulation", 2,
     u8"Meal timing, sleep, and comfortable movement can be reviewed together when the intake connects these areas.",
     u8"Clarify when energy changes|Review meals, sleep and movement side by side|Choose one repeatable daily action",
     20},
    {u8"breathing-circulation-loop", u8"Breathing & circulation foundations",
     u8"respiratory|heart-circulation|oral-dental", 2,
     u8"Smoking, activity, breathing comfort, and oral routines may create one connected wellness conversation.",
     u8"Start with the client's stated concern|Review smoke exposure and comfortable activity|Track only recorded "
     u8"observations",
     30},
    {u8"food-digestion-loop", u8"Food, digestion & metabolic comfort",
     u8"digestive|metabolism-blood-sugar|liver-gallbladder|skin-hair-nails", 2,
     u8"Food pattern can affect several client-reported comfort and routine topics, so changes should stay simple and "
     u8"observable.",
     u8"Choose one meal pattern to discuss|Avoid restrictive or detoxification promises|Track comfort, energy and "
     u8"consistency",
     40},
    {u8"hydration-balance-loop", u8"Hydration, digestion & daily balance",
     u8"kidney-urinary|digestive|eyes-vision|ears-balance", 2,
     u8"Hydration and regular meals can be shared context across these areas without implying a medical cause.",
     u8"Review the present hydration routine|Respect existing fluid limits|Track timing and comfort rather than "
     u8"assigning a diagnosis",
     50},
    {u8"hormonal-rest-loop", u8"Hormonal context, stress & sleep",
     u8"hormonal-reproductive|brain-nervous|sleep-recovery", 2,
     u8"When the client reports concerns in these areas, a combined routine discussion is often clearer than separate "
     u8"promises.",
     u8"Confirm the client's main goal|Review sleep, stress and cycle context where relevant|Select one neutral "
     u8"tracking habit",
     60},
};

} // namespace

// Pairs the rows with their count so that a reader outside this file can loop over them without
// seeing the array. Dividing the size of the whole array by the size of one row gives the count at
// compile time, so adding a row needs no change here. This works only where the real array type is
// visible; on a pointer the same expression would give a wrong number. A const at namespace scope
// is private to its file by default, so use from elsewhere depends on an extern declaration seen
// before this definition.
const SeedTable<SourceSeed> kSeedSources = {kSeedSourcesRows,
                                            int(sizeof(kSeedSourcesRows) / sizeof(kSeedSourcesRows[0]))};
// With two statistic rows the division is two row sizes over one row size, giving 2. The array
// name appears three times in this definition and all three must agree: sizes taken from another
// table would still compile, yet the loop would then stop early or run past the last row.
const SeedTable<PopulationStatisticSeed> kSeedPopulationStatistics = {
    kSeedPopulationStatisticsRows,
    int(sizeof(kSeedPopulationStatisticsRows) / sizeof(kSeedPopulationStatisticsRows[0]))};
// The division yields an unsigned size_t, and the int cast makes the count signed, so it can be
// compared with an int loop index without mixing signed and unsigned values. The row type in the
// angle brackets is the element type of the array, which ties this table to the column layout of
// rules and keeps it apart from the similar body-system rules.
const SeedTable<RuleSeed> kSeedRules = {kSeedRulesRows, int(sizeof(kSeedRulesRows) / sizeof(kSeedRulesRows[0]))};
// Body systems are placed ahead of the tables that name them. With foreign keys switched on, a
// parent row normally has to exist before a child row that refers to it, so keep this order when
// moving tables or adding one that uses a system id.
const SeedTable<BodySystemSeed> kSeedBodySystems = {
    kSeedBodySystemsRows, int(sizeof(kSeedBodySystemsRows) / sizeof(kSeedBodySystemsRows[0]))};
// Rows of this table point to body systems through their second column, so they have to follow
// that table. Rule ids must stay unique within the table, because an upsert that meets an existing
// key updates the stored row instead of adding another, and a copied id would silently replace the
// earlier rule.
const SeedTable<BodySystemRuleSeed> kSeedBodySystemRules = {
    kSeedBodySystemRulesRows, int(sizeof(kSeedBodySystemRulesRows) / sizeof(kSeedBodySystemRulesRows[0]))};
// This count equals that of the body-system table as long as each system has its guidance row.
// Nothing here enforces that: the two counts are worked out separately, so a new system without
// guidance compiles and has to be caught by whoever adds it.
const SeedTable<BodySystemGuidanceSeed> kSeedBodySystemGuidance = {
    kSeedBodySystemGuidanceRows, int(sizeof(kSeedBodySystemGuidanceRows) / sizeof(kSeedBodySystemGuidanceRows[0]))};
// These rows name no source and no body system, so this table could move in the upsert order
// without breaking a reference. The link runs the other way and only by spelling: the rules test
// keys such as sleep_hours, caffeine and work_pattern, and a key renamed here would leave those
// rules looking for a field that the intake no longer describes.
const SeedTable<IntakeFieldRuleSeed> kSeedIntakeFieldRules = {
    kSeedIntakeFieldRulesRows, int(sizeof(kSeedIntakeFieldRulesRows) / sizeof(kSeedIntakeFieldRulesRows[0]))};
// Connections come last, after the systems whose ids they list. The rows behind this and the other
// tables have static storage, so they stay valid for the whole run and a reader neither copies nor
// frees them. A table cannot be emptied by deleting all its rows, because standard C++ has no
// arrays of length zero; the table and its use would have to be removed together.
const SeedTable<WellnessConnectionSeed> kSeedWellnessConnections = {
    kSeedWellnessConnectionsRows, int(sizeof(kSeedWellnessConnectionsRows) / sizeof(kSeedWellnessConnectionsRows[0]))};
