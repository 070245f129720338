#pragma once

#include <QJsonObject>
#include <QString>

class QWidget;

// Shows the health mind map of a client and consultation in a modal dialog:
// a zoomable, pannable canvas with a branch filter, a search and a details
// pane, and an export of all branches to PDF. Returns when it is closed.
void showHealthMindMapDialog(QWidget *parent, const QJsonObject &client, const QJsonObject &consultation,
                             const QString &languageCode);

// Writes the mind map to a PDF, one A3 page per lifestyle branch (at least
// one page), always all branches. The file is replaced only when the whole
// document was written; on failure an existing file stays as it was.
bool exportHealthMindMapPdf(const QString &path, const QJsonObject &client, const QJsonObject &consultation,
                            const QString &languageCode);

// The file name the export writes: ".pdf" is added unless the name already
// ends with it in any letter case.
QString withPdfSuffix(const QString &fileName);
