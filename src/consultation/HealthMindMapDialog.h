#pragma once

#include "consultation/core/PdfFileName.h"

#include <QJsonObject>
#include <QString>

class QWidget;
class WorkstationContext;

// Shows the health mind map of a client and consultation in a modal dialog:
// a zoomable, pannable canvas with a branch filter, a search and a details
// pane, and an export of all branches to PDF. The export's file choice and
// its failure go through the context. Returns when it is closed.
void showHealthMindMapDialog(WorkstationContext &context, QWidget *parent, const QJsonObject &client,
                             const QJsonObject &consultation, const QString &languageCode);

// Writes the mind map to a PDF, one A3 page per lifestyle branch (at least
// one page), always all branches. The file is replaced only when the whole
// document was written; on failure an existing file stays as it was, and
// error (when given) receives the failure, naming the file and the system's
// reason when the file refused the save.
bool exportHealthMindMapPdf(const QString &path, const QJsonObject &client, const QJsonObject &consultation,
                            const QString &languageCode, QString *error = nullptr);
