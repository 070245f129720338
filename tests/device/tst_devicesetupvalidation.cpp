/*
 * Runs checkDeviceSetup over a table of form contents and checks which input it blames first. Each
 * row gives the six form values, then the expected field, title and normalised packets. The test
 * method builds one DeviceSetupCheck from a row and compares its members, so a new case needs a
 * row and no new code. The rows also fix the order of the checks: name, then endpoint, then
 * packets.
 */
#include "TestSupport.h"

#include "device/DeviceSetupValidation.h"

#include <QCoreApplication>

// The device setup form's checks as a table, without the dialog.
class DeviceSetupValidationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The values in a row are matched to the columns by position, and Qt Test checks only their
    // types. Nine of the ten columns are strings, so two swapped values would still compile and
    // run, and merely test something else.
    void firstFailingCheckIsReported_data()
    {
        QTest::addColumn<QString>("workflow");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("connectionMode");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("onHex");
        QTest::addColumn<QString>("offHex");
        // The enum values travel as plain int, which QVariant and QCOMPARE handle without
        // registering a metatype for DeviceSetupCheck::Field.
        const int none = int(DeviceSetupCheck::Field::None);
        const int name = int(DeviceSetupCheck::Field::Name);
        const int endpoint = int(DeviceSetupCheck::Field::Endpoint);
        const int packets = int(DeviceSetupCheck::Field::Packets);
        const QString usb = QStringLiteral("USB\\VID_5608&PID_0808");

        // Three spaces count as no name. The endpoint is filled in, so the name is the first thing
        // that can be wrong here.
        QTest::newRow("blank name") << "vorn"
                                    << "   "
                                    << "usb_live" << usb << "01"
                                    << "02" << name << "Device name required"
                                    << ""
                                    << "";
        // Name and endpoint are both missing, yet only the name is reported: the first failure
        // wins.
        QTest::newRow("name is checked before the endpoint") << "vorn"
                                                             << ""
                                                             << "usb_live"
                                                             << ""
                                                             << ""
                                                             << "" << name << "Device name required"
                                                             << ""
                                                             << "";
        QTest::newRow("live USB needs an endpoint") << "vorn"
                                                    << "Room 1"
                                                    << "usb_live"
                                                    << ""
                                                    << ""
                                                    << "" << endpoint << "Device endpoint required"
                                                    << ""
                                                    << "";
        // Same input as the row above except for the connection mode, so it is the mode that
        // decides whether an empty endpoint is an error.
        QTest::newRow("report import needs no endpoint") << "vorn"
                                                         << "Room 1"
                                                         << "report_import"
                                                         << ""
                                                         << ""
                                                         << "" << none << ""
                                                         << ""
                                                         << "";
        // With the "vorn" workflow this input would fail on the name. Another workflow passes with
        // everything blank.
        QTest::newRow("another workflow needs no name") << "microscope"
                                                        << ""
                                                        << "usb_live"
                                                        << ""
                                                        << ""
                                                        << "" << none << ""
                                                        << ""
                                                        << "";
        // An OFF value of one space counts as empty. The ON packet is valid, yet onHex is expected
        // empty: a failed check hands out no packets, not even the good half.
        QTest::newRow("ON without OFF") << "vorn"
                                        << "Room 1"
                                        << "usb_live" << usb << "AA01"
                                        << " " << packets << "Complete ON / OFF mapping"
                                        << ""
                                        << "";
        // "AA0" has three hex digits, so its last byte is incomplete. OFF is valid and different,
        // which leaves the odd digit count as the cause.
        QTest::newRow("half a byte") << "vorn"
                                     << "Room 1"
                                     << "usb_live" << usb << "AA0"
                                     << "AA00" << packets << "Invalid packet"
                                     << ""
                                     << "";
        // Both spellings reduce to AA01, so the comparison has to come after separators and letter
        // case are removed. Compared as typed, "aa-01" and "AA 01" would pass as different.
        QTest::newRow("same packet after normalising") << "vorn"
                                                       << "Room 1"
                                                       << "usb_live" << usb << "aa-01"
                                                       << "AA 01" << packets << "Packets must be different"
                                                       << ""
                                                       << "";
        // A space and a colon are both dropped and letters become upper case: "aa 01" gives AA01
        // and "aa:00" gives AA00.
        QTest::newRow("signatures are normalised") << "vorn"
                                                   << "Room 1"
                                                   << "usb_live" << usb << "aa 01"
                                                   << "aa:00" << none << ""
                                                   << "AA01"
                                                   << "AA00";
        // Leaving both packets empty is allowed; the mapping is incomplete only when one of the
        // two is given.
        QTest::newRow("no signatures at all") << "vorn"
                                              << "Room 1"
                                              << "usb_live" << usb << ""
                                              << "" << none << ""
                                              << ""
                                              << "";
    }

    void firstFailingCheckIsReported()
    {
        QFETCH(QString, workflow);
        QFETCH(QString, name);
        QFETCH(QString, connectionMode);
        QFETCH(QString, endpoint);
        QFETCH(QString, on);
        QFETCH(QString, off);
        QFETCH(int, field);
        QFETCH(QString, title);
        QFETCH(QString, onHex);
        QFETCH(QString, offHex);
        // The braces fill six strings by position, so their order must follow the declaration of
        // the input type. The compiler can't notice two of them swapped.
        const DeviceSetupCheck check = checkDeviceSetup({workflow, name, connectionMode, endpoint, on, off});
        QCOMPARE(int(check.field), field);
        QCOMPARE(check.title, title);
        // Ties ok() to the field: it must be true exactly when no field is blamed.
        QCOMPARE(check.ok(), field == int(DeviceSetupCheck::Field::None));
        // The wording of the explanation is left open; a failed check must only have one.
        QVERIFY(check.ok() || !check.text.isEmpty());
        QCOMPARE(check.onHex, onHex);
        QCOMPARE(check.offHex, offHex);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below, after
// the class is complete.
VORNEXA_TEST_MAIN_CORE(DeviceSetupValidationTest)
#include "tst_devicesetupvalidation.moc"
