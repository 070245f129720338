/*
 * Completes a file name with the PDF suffix, ignoring case so that "Report.PDF" does not become
 * "Report.PDF.pdf".
 */
#include "consultation/core/PdfFileName.h"

#include "consultation/core/ConsultationCoreConstants.h"

QString withPdfSuffix(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(ConsultationCoreConstants::kPdfSuffix), Qt::CaseInsensitive))
        return fileName;
    return fileName + QLatin1String(ConsultationCoreConstants::kPdfSuffix);
}
