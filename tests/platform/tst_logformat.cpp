/*
 * Checks how a log line gets its tag, first by calling formatLogLine directly and then by logging
 * through real categories and reading what a LogRecorder caught. A plain category name goes in
 * brackets before the message, while the default, empty and dotted names add nothing.
 */
#include "LogRecorder.h"
#include "TestSupport.h"

#include "platform/LogFormat.h"
#include "platform/PlatformLogging.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcOlderDotted, "vornexa.older")
}

// One log line format: the category's name is the line's tag.
class LogFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void categoryNameBecomesTheTag_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("line");
        QTest::newRow("named category") << "Keyring"
                                        << "[Keyring] Secret Service not available";
        QTest::newRow("name with a space") << "Data protection"
                                           << "[Data protection] Secret Service not available";
        QTest::newRow("default category has no tag") << "default"
                                                     << "Secret Service not available";
        QTest::newRow("no category has no tag") << ""
                                                << "Secret Service not available";
        // Messages of dotted categories bring a tag in their own text, so adding the category's
        // name would give them two.
        QTest::newRow("an older dotted category keeps its own tag") << "vornexa.settings"
                                                                    << "Secret Service not available";
    }

    void categoryNameBecomesTheTag()
    {
        QFETCH(QString, category);
        QFETCH(QString, line);
        // Kept in a variable because formatLogLine takes a plain pointer, which must stay valid
        // during the call.
        const QByteArray name = category.toUtf8();
        QCOMPARE(formatLogLine(name.constData(), QStringLiteral("Secret Service not available")), line);
    }

    void linesOfACategoryCarryItsTagOnce()
    {
        // Has to exist before the messages are logged, or they would not be recorded.
        vornexa::test::LogRecorder log;
        qCWarning(lcDataProtection) << "The data protection key is damaged.";
        qCWarning(lcOlderDotted) << "[Older] kept as written";
        QCOMPARE(log.warnings, (QStringList{QStringLiteral("[Data protection] The data protection key is damaged."),
                                            QStringLiteral("[Older] kept as written")}));
    }
};

VORNEXA_TEST_MAIN_CORE(LogFormatTest)
#include "tst_logformat.moc"
