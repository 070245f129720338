#pragma once

#include <QString>

class QMessageLogContext;

// One format for every log line of the program: a category's name is the
// bracketed tag the line shows, so no line types its tag by hand:
// qCWarning(lcCamera) << "The camera stopped sending frames." prints
// "[Camera] The camera stopped sending frames.". Lines of the default
// category and of an area's dotted diagnostic category ("vornexa.report")
// print the message alone.
QString formatLogLine(const char *category, const QString &message);

// Installs the format for the process (stderr, one line per message).
void installLogFormat();
