/*
 * Prints a list grid through Qt's print preview. printGridOf copies the grid's shown columns,
 * their widths in twips and their cells into a PrintGrid. GridPages lays these out for a given
 * printer (fonts, scaled widths, rows per page) and paints each page: a header line, a footer
 * line, the caption row and that page's rows. Header and footer are split on the backslash-t
 * separator into left, centre and right parts, with \p and \P filled with the page number and the
 * page count. createCorrectionPreview wires a landscape printer, the pages and a menu bar into a
 * QPrintPreviewDialog, and PreviewCorrectionGrid shows it maximised.
 */
#include "attendance/CorrectionPreview.h"

#include "core/Clock.h"
#include "core/State.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetricsF>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace attendance {

namespace {

const QString kFont = QStringLiteral("굴림체");
// These are the two characters backslash and t, not a tab character, and they are used only as the
// part separator of header and footer texts.
const QString kSplit = QStringLiteral("\\t");

QFont printFont(int points, bool bold)
{
    QFont f(kFont);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

} // namespace

// Text ids are not consecutive, so previewText looks them up by search, not by index.
const QList<PreviewText>& previewTexts()
{
    static const QList<PreviewText> texts{
        {0, QStringLiteral("파일")},
        {1, QStringLiteral("보고서인쇄")},
        {30, QStringLiteral("페이지 설정")},
        {2, QStringLiteral("종료")},
        {3, QStringLiteral("보기")},
        {4, QStringLiteral("확대") + QString(19, QLatin1Char(' ')) + QStringLiteral("+")},
        {5, QStringLiteral("축소") + QString(19, QLatin1Char(' ')) + QStringLiteral("-")},
        {58, QStringLiteral("실제크기맞춤 Shift+Enter")},
        {6, QStringLiteral("페이지맞춤    Enter")},
        {57, QStringLiteral("창너비맞춤    Ctrl+Enter")},
        {7, QStringLiteral("첫 페이지")},
        {8, QStringLiteral("이전 페이지")},
        {9, QStringLiteral("다음 페이지")},
        {10, QStringLiteral("최종 페이지")},
        {11, QStringLiteral("페이지 지정")},
        {12, QStringLiteral("현재 페이지")},
        {13, QStringLiteral("출력범위 지정")},
        {14, QStringLiteral("출력할 범위 지정")},
        {15, QStringLiteral("인쇄")},
        {16, QStringLiteral("취소")},
        {17, QStringLiteral("보고서 인쇄")},
        {18, QStringLiteral("확대")},
        {19, QStringLiteral("축소")},
        {56, QStringLiteral("실제크기맞춤(Shift+Enter)")},
        {20, QStringLiteral("페이지맞춤(Enter)")},
        {55, QStringLiteral("창너비맞춤(Ctrl+Enter)")},
        {21, QStringLiteral("확대/축소")},
        {22, QStringLiteral("첫 페이지로 이동")},
        {23, QStringLiteral("이전 페이지로 이동")},
        {24, QStringLiteral("다음 페이지로 이동")},
        {25, QStringLiteral("최종 페이지로 이동")},
        {26, QStringLiteral("현재 페이지")},
        {27, QStringLiteral("작업취소")},
    };
    return texts;
}

// Returns the first entry with this id; an unknown id gives an empty text.
QString previewText(int id)
{
    for (const PreviewText& t : previewTexts())
        if (t.id == id)
            return t.text;
    return QString();
}

// Because the text begins with the separator, the left part is empty and "근태자료" is the centred
// part.
QString previewPageHeader() { return kSplit + QStringLiteral("근태자료"); }

// Left part: the press time; centre: the page number, filled in per page; right part: the company
// name.
QString previewPageFooter(const QDateTime& pressed, const QString& companyName)
{
    return QStringLiteral("작업일시 : ") + pressed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + kSplit + QStringLiteral("PAGE : \\p") + kSplit
        + companyName;
}

// Parts beyond the split are empty. For example, "A" + separator + "PAGE : \p" on page 2 of 5
// gives left "A", centre "PAGE : 2" and right empty. The replacement is case-sensitive, so \p and
// \P never touch each other.
PrintLine printLine(const QString& text, int page, int pages)
{
    const QStringList parts = text.split(kSplit);
    const auto part = [&](int i) {
        QString s = i < parts.size() ? parts.at(i) : QString();
        return s.replace(QLatin1String("\\p"), QString::number(page)).replace(QLatin1String("\\P"), QString::number(pages));
    };
    return {part(0), part(1), part(2)};
}

// Hidden columns are skipped in captions, widths and cells alike, so the three lists stay aligned.
// Widths go back to twips as pixels × 1440 / twipsToPixels(1440): at 96 px per inch, a 100 px
// column becomes 1500 twips. The qint64 keeps the product from overflowing, and max(1, …) keeps
// the divisor nonzero.
PrintGrid printGridOf(const ui::ListGrid& grid)
{
    PrintGrid out;
    const ui::GridModel* model = grid.gridModel();
    QList<int> shown;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        shown << c;
        out.captions << model->headerData(c, Qt::Horizontal).toString();
        // The width on screen, back in twips (what twipsToPixels makes of 1,440 twips is an inch).
        out.widthsTwips << int(qint64(grid.columnWidth(c)) * 1440 / std::max(1, ui::twipsToPixels(1440)));
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c : shown)
            cells << model->cell(r, c);
        out.rows << cells;
    }
    return out;
}

// --- The pages -----------------------------------------------------------------------------------

struct GridPages::Layout {
    // A painter on a QPrinter starts at the printable area's top-left, so the rectangle is moved
    // to the origin.
    QRectF page;       // the printable area inside the margins
    qreal headerHeight = 0, footerHeight = 0, rowHeight = 0;
    QList<qreal> widths;
    int rowsPerPage = 1;
};

GridPages::GridPages(PrintGrid grid, QString header, QString footer)
    : grid_(std::move(grid)), header_(std::move(header)), footer_(std::move(footer))
{
}

// Heights come from the printer's font metrics: the header is 1.5 lines of 20 pt bold, the footer
// 1.5 lines of 10 pt and a row 1.4 lines. A width in twips becomes device pixels as twips × dpi /
// 1440, and a column without a width gets 1000 twips. Columns wider in total than the page all
// shrink by the same factor: 5000 px of columns on a 4000 px page are each multiplied by 0.8. The
// body leaves one row for the captions, and at least one data row fits on a page.
GridPages::Layout GridPages::layout(QPrinter* printer) const
{
    Layout l;
    const int dpi = printer->resolution();
    l.page = printer->pageLayout().paintRectPixels(dpi).toRectF().translated(-printer->pageLayout().paintRectPixels(dpi).topLeft());
    l.headerHeight = QFontMetricsF(printFont(20, true), printer).height() * 1.5;
    l.footerHeight = QFontMetricsF(printFont(10, false), printer).height() * 1.5;
    l.rowHeight = QFontMetricsF(printFont(10, false), printer).height() * 1.4;
    qreal total = 0;
    for (int i = 0; i < grid_.captions.size(); ++i) {
        const qreal w = qreal(i < grid_.widthsTwips.size() ? grid_.widthsTwips.at(i) : 1000) * dpi / 1440.0;
        l.widths << w;
        total += w;
    }
    // A grid wider than the page is narrowed to fit it.
    if (total > l.page.width() && total > 0)
        for (qreal& w : l.widths)
            w *= l.page.width() / total;
    const qreal body = l.page.height() - l.headerHeight - l.footerHeight - l.rowHeight;
    l.rowsPerPage = std::max(1, int(body / l.rowHeight));
    return l;
}

// Uses ceiling division: 45 rows at 20 per page give 3 pages. An empty grid still gives one page
// with header and captions.
int GridPages::pageCount(QPrinter* printer) const
{
    const int perPage = layout(printer).rowsPerPage;
    return std::max(1, int((grid_.rows.size() + perPage - 1) / perPage));
}

// Pages are numbered from 1. Each line is drawn three times into the same box with left, centre
// and right alignment. Cells have a 2 px inset, and missing cells print empty.
void GridPages::paintPage(QPainter& p, const Layout& l, int page, int pages) const
{
    const auto drawLine = [&](const PrintLine& line, const QRectF& box) {
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, line.left);
        p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, line.center);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, line.right);
    };
    p.setFont(printFont(20, true));
    drawLine(printLine(header_, page, pages), QRectF(l.page.left(), l.page.top(), l.page.width(), l.headerHeight));
    p.setFont(printFont(10, false));
    drawLine(printLine(footer_, page, pages),
             QRectF(l.page.left(), l.page.bottom() - l.footerHeight, l.page.width(), l.footerHeight));

    qreal top = l.page.top() + l.headerHeight;
    const auto drawRow = [&](const QStringList& cells, bool caption) {
        qreal x = l.page.left();
        for (int c = 0; c < l.widths.size(); ++c) {
            const QRectF cell(x, top, l.widths.at(c), l.rowHeight);
            if (caption)
                p.fillRect(cell, QColor(230, 230, 230));
            p.drawRect(cell);
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter, c < cells.size() ? cells.at(c) : QString());
            x += l.widths.at(c);
        }
        top += l.rowHeight;
    };
    // The column headers on every page.
    p.setFont(printFont(10, true));
    drawRow(grid_.captions, true);
    p.setFont(printFont(10, false));
    const int first = (page - 1) * l.rowsPerPage;
    const int last = std::min(int(grid_.rows.size()), first + l.rowsPerPage);
    for (int r = first; r < last; ++r)
        drawRow(grid_.rows.at(r), false);
}

// If the painter cannot begin on the printer, nothing is printed. A new page is started before
// every page except the first.
void GridPages::print(QPrinter* printer) const
{
    QPainter p;
    if (!p.begin(printer))
        return;
    const Layout l = layout(printer);
    const int pages = pageCount(printer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            printer->newPage();
        paintPage(p, l, page, pages);
    }
    p.end();
}

void setUpPreviewPrinter(QPrinter* printer)
{
    // Twips: 20 to the point.
    printer->setPageOrientation(QPageLayout::Landscape);
    // QMarginsF takes left, top, right, bottom: 600, 800, 600 and 500 twips become 30, 40, 30 and
    // 25 points.
    printer->setPageMargins(QMarginsF(600 / 20.0, 800 / 20.0, 600 / 20.0, 500 / 20.0), QPageLayout::Point);
}

// --- The preview window ------------------------------------------------------------------------

namespace {

QAction* textAction(QMenu* menu, int textId, int tipId)
{
    QAction* a = menu->addAction(previewText(textId));
    // A tip id of -1 leaves the action without a tooltip.
    if (tipId >= 0)
        a->setToolTip(previewText(tipId));
    return a;
}

// Asks for the range to print, with the preview's texts on the dialog, then prints.
void printRange(QPrinter* printer, QPrintPreviewWidget* view, QWidget* parent)
{
    // The dialog configures this same printer, so view->print, through paintRequested, uses the
    // range and settings chosen here. Buttons that are not found keep Qt's own texts.
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(previewText(14));
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(previewText(15));
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(previewText(16));
    }
    if (dialog.exec() == QDialog::Accepted)
        view->print();
}

} // namespace

// The caller owns the returned dialog. The dialog does not own the printer, so the printer is
// deleted when the dialog is destroyed. The shared pages live as long as the connection that
// captures them.
QPrintPreviewDialog* createCorrectionPreview(const PrintGrid& grid, const QString& companyName, const QDateTime& pressed,
                                             QWidget* parent)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    setUpPreviewPrinter(printer);
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setWindowTitle(kPreviewCaption);
    auto pages = std::make_shared<GridPages>(grid, previewPageHeader(), previewPageFooter(pressed, companyName));
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [pages](QPrinter* p) { pages->print(p); });
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });

    // When the preview widget is not found, the print, range, setup, zoom and page actions stay
    // unconnected, and only close works.
    QPrintPreviewWidget* view = dialog->findChild<QPrintPreviewWidget*>();
    auto* bar = new QMenuBar(dialog);
    QMenu* file = bar->addMenu(previewText(0));
    QMenu* look = bar->addMenu(previewText(3));
    QAction* print = textAction(file, 1, 17);
    QAction* range = textAction(file, 13, 14);
    QAction* setup = textAction(file, 30, -1);
    file->addSeparator();
    QAction* close = textAction(file, 2, 27);
    QAction* zoomIn = textAction(look, 4, 18);
    QAction* zoomOut = textAction(look, 5, 19);
    QAction* actual = textAction(look, 58, 56);
    QAction* wholePage = textAction(look, 6, 20);
    QAction* pageWidth = textAction(look, 57, 55);
    look->addSeparator();
    QAction* firstPage = textAction(look, 7, 22);
    QAction* previous = textAction(look, 8, 23);
    QAction* next = textAction(look, 9, 24);
    QAction* lastPage = textAction(look, 10, 25);
    zoomIn->setShortcut(Qt::Key_Plus);
    zoomOut->setShortcut(Qt::Key_Minus);
    actual->setShortcut(Qt::SHIFT | Qt::Key_Return);
    wholePage->setShortcut(Qt::Key_Return);
    pageWidth->setShortcut(Qt::CTRL | Qt::Key_Return);
    for (QMenu* m : {file, look})
        m->setToolTipsVisible(true);
    dialog->layout()->setMenuBar(bar);

    // The page box and the zoom box of the preview's own tool bar, with their tips; the page box is
    // where a page is chosen.
    if (auto* tools = dialog->findChild<QToolBar*>()) {
        if (auto* pageBox = tools->findChild<QLineEdit*>()) {
            pageBox->setToolTip(previewText(26));
            pageBox->setAccessibleName(previewText(11));
            pageBox->setPlaceholderText(previewText(12));
        }
        if (auto* zoomBox = tools->findChild<QComboBox*>())
            zoomBox->setToolTip(previewText(21));
    }

    if (view) {
        QObject::connect(print, &QAction::triggered, view, [view] { view->print(); });
        QObject::connect(range, &QAction::triggered, dialog, [printer, view, dialog] { printRange(printer, view, dialog); });
        QObject::connect(setup, &QAction::triggered, dialog, [printer, view, dialog] {
            QPageSetupDialog d(printer, dialog);
            if (d.exec() == QDialog::Accepted)
                view->updatePreview();
        });
        QObject::connect(zoomIn, &QAction::triggered, view, [view] { view->zoomIn(); });
        QObject::connect(zoomOut, &QAction::triggered, view, [view] { view->zoomOut(); });
        QObject::connect(actual, &QAction::triggered, view, [view] { view->setZoomFactor(1.0); });
        QObject::connect(wholePage, &QAction::triggered, view, &QPrintPreviewWidget::fitInView);
        QObject::connect(pageWidth, &QAction::triggered, view, &QPrintPreviewWidget::fitToWidth);
        QObject::connect(firstPage, &QAction::triggered, view, [view] { view->setCurrentPage(1); });
        QObject::connect(previous, &QAction::triggered, view, [view] { view->setCurrentPage(view->currentPage() - 1); });
        QObject::connect(next, &QAction::triggered, view, [view] { view->setCurrentPage(view->currentPage() + 1); });
        QObject::connect(lastPage, &QAction::triggered, view, [view] { view->setCurrentPage(view->pageCount()); });
    }
    QObject::connect(close, &QAction::triggered, dialog, &QDialog::reject);
    return dialog;
}

namespace {
// This is a single process-wide runner; with none set, the dialog runs modally through exec.
PreviewRunner* gRunner = nullptr;
} // namespace

void setPreviewRunner(PreviewRunner* runner) { gRunner = runner; }

void PreviewCorrectionGrid(const PrintGrid& grid, QWidget* parent)
{
    // The unique_ptr deletes the dialog when this function returns, and with it the printer. A
    // runner therefore has to be finished with the dialog before run returns.
    std::unique_ptr<QPrintPreviewDialog> dialog(createCorrectionPreview(grid, core::G().gCompanyName, core::now(), parent));
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    if (gRunner)
        gRunner->run(*dialog);
    else
        dialog->exec();
}

} // namespace attendance
