#pragma once
// The print preview of a correction window's grid (button 3 of frm근태수정_VORAN and
// frm근태수정_QELM): the grid as it is shown when the button is pressed (its visible columns and
// captions, its rows in their current order) printed on landscape pages with the column headers
// on every page, a page header "근태자료" and a footer with the moment of the press, the page
// number and the company name. The preview window carries the program's Korean texts.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace ui {
class ListGrid;
}

namespace attendance {

inline const QString kPreviewCaption = QStringLiteral("보고서 미리보기");

// One text of the preview window by the print object's number ("파일" is 0, "작업취소" 27).
struct PreviewText {
    int id;
    QString text;
};
// The 33 texts in the order they are set.
const QList<PreviewText>& previewTexts();
QString previewText(int id);

// Header and footer lines: "\t" (a backslash and a t, two characters) splits the left, centre
// and right parts, "\p" stands for the page number and "\P" for the page count.
QString previewPageHeader();                                                      // "\t근태자료"
QString previewPageFooter(const QDateTime& pressed, const QString& companyName);  // left: 작업일시, centre: PAGE, right: company
struct PrintLine {
    QString left, center, right;
};
PrintLine printLine(const QString& text, int page, int pages);

// The grid as shown: captions and widths (twips) of the visible columns, rows as their cells show.
struct PrintGrid {
    QStringList captions;
    QList<int> widthsTwips;
    QList<QStringList> rows;
};

// The grid as it is shown now: its visible columns with their captions and widths, its rows in
// their present order.
PrintGrid printGridOf(const ui::ListGrid& grid);

// Lays the grid out on the printer's pages and paints them.
class GridPages {
public:
    GridPages(PrintGrid grid, QString header, QString footer);
    // The number of pages the grid takes on that printer (at least 1).
    int pageCount(QPrinter* printer) const;
    void print(QPrinter* printer) const;

private:
    struct Layout;
    Layout layout(QPrinter* printer) const;
    void paintPage(QPainter& painter, const Layout& l, int page, int pages) const;

    PrintGrid grid_;
    QString header_, footer_;
};

// Sets a printer up for the preview: landscape, margins 600, 800, 600 and 500 twips (left, top,
// right, bottom).
void setUpPreviewPrinter(QPrinter* printer);

// The preview window over the grid, its title, actions and tips set, not yet shown; the caller
// deletes it. The dialog owns its printer and what it prints.
QPrintPreviewDialog* createCorrectionPreview(const PrintGrid& grid, const QString& companyName, const QDateTime& pressed,
                                             QWidget* parent = nullptr);
// Runs the preview window: the program shows it modally and returns when it is closed; tests
// install one that looks at the window instead.
class PreviewRunner {
public:
    virtual ~PreviewRunner() = default;
    virtual void run(QPrintPreviewDialog& dialog) = 0;
};
// nullptr restores the modal run.
void setPreviewRunner(PreviewRunner* runner);

// PreviewCorrectionGrid: opens that preview maximised, with the moment of the press and
// gCompanyName as loaded, and returns when the operator closes it.
void PreviewCorrectionGrid(const PrintGrid& grid, QWidget* parent);

} // namespace attendance
