#pragma once

// Printing the pages of the viewer's document: every page or one, each fitted to the printed
// page, in the copies asked for. The window (PrintFax) only gathers the choices.

#include "contracts/documents/pagestate.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace kelvora::contracts {

// The workstation's printers offered for printing ("Rendering Subsystem" left out).
QStringList offeredPrinters(const QStringList& installed);

// The copies field: the leading number of the text (decimals after a point), rounded to a whole
// count as every whole-number conversion rounds (a half to the even neighbour), at most 32767; 0
// when the text does not start with a positive number.
int copiesValue(const QString& text);
// What the copies field keeps of a change: empty when its number is 0, the text as typed while it
// is a number being written ("2", "2.", "2.6"), else that number ("2 db" gives "2").
QString copiesFieldText(const QString& typed);
// The page field: the leading digits, kept between 1 and the page count.
int pageValue(const QString& text, int pageCount);

struct PrintChoice {
    bool allPages = true;
    int page = 1;  // from 1, when not all pages
    int copies = 1;
};

// Prints onto the printer (set up by the caller: device or PDF target). `status` gets the status
// texts ("Loading Page 2"). Gives the pages printed once; throws Error on a missing or unreadable
// page or a page outside the document.
int printPages(QPrinter& printer, const PageState& pages, const PrintChoice& choice,
               const std::function<void(const QString&)>& status = {});

}  // namespace kelvora::contracts
