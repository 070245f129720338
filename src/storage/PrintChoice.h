#pragma once

#include <QString>

// What the operator chose in the program's print dialog: the print queue
// and the options that travel with the job. Plain values, so that the
// windowless areas name a print without the toolkit's printer, which asks
// the print system itself, without a time bound, on the thread that makes
// it.
struct PrintChoice
{
    enum class Sides { OneSided, TwoSidedLongEdge, TwoSidedShortEdge };

    // The print queue, as the print system names it.
    QString printer;
    int copies = 1;
    // 1-based page range of the document; 0: from the first, to the last.
    int fromPage = 0;
    int toPage = 0;
    Sides sides = Sides::OneSided;
};
