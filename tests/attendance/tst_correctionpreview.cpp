// The correction windows' print preview: its header and footer lines, the texts of the preview
// window, and the grid printed to a PDF file.
#include "attendance/CorrectionPreview.h"
#include "ui/ListGrid.h"

#include <QAction>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace attendance;

namespace {

// Builds a six-column grid whose widths are in twips, with `rows` rows that differ only in the
// numbered name; 3 rows fit on one page and 300 do not.
PrintGrid grid(int rows)
{
    PrintGrid g;
    g.captions = QStringList{" ", "사용자명", "출근일자", "출근", "퇴근", "처리내역"};
    g.widthsTwips = QList<int>{300, 1500, 1300, 800, 800, 2000};
    for (int i = 0; i < rows; ++i)
        g.rows << QStringList{"**", QString("사람%1").arg(i), "2024-03-01", "08:50", "18:00", " "};
    return g;
}

// Counts page objects by "/Type /Page" followed by a line break, a blank or a slash, so the page
// tree's "/Type /Pages" is not counted; gives -1 when the file cannot be opened.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/"));
}

// Looks at the preview instead of running it.
class SeenPreview : public PreviewRunner {
public:
    // The constructor registers this object as the preview runner and the destructor clears it
    // again, so the hook lasts only as long as the local in the test that declares it.
    SeenPreview() { setPreviewRunner(this); }
    ~SeenPreview() override { setPreviewRunner(nullptr); }
    // Stands in for showing the dialog: it keeps the title and whether the window is maximised,
    // and counts the calls so a test can check the preview ran exactly once.
    void run(QPrintPreviewDialog& dialog) override
    {
        title = dialog.windowTitle();
        maximised = dialog.windowState().testFlag(Qt::WindowMaximized);
        ++runs;
    }
    QString title;
    bool maximised = false;
    int runs = 0;
};

} // namespace

class TestCorrectionPreview : public QObject {
    Q_OBJECT

private slots:
    void headerAndFooter()
    {
        const QDateTime pressed(QDate(2024, 3, 5), QTime(14, 3, 9));
        // The header holds the two characters backslash and t, not a tab; printLine splits on them
        // into left, center and right, so the leading separator leaves left empty.
        const PrintLine header = printLine(previewPageHeader(), 1, 3);
        QCOMPARE(previewPageHeader(), QString("\\t근태자료"));
        QCOMPARE(header.left, QString());
        QCOMPARE(header.center, QString("근태자료"));
        QCOMPARE(header.right, QString());

        const QString footer = previewPageFooter(pressed, "크로날  ");
        // The footer keeps "\p" as a placeholder that printLine replaces with the page number;
        // "\P" becomes the page count, as the "2 / 3" case shows.
        QCOMPARE(footer, QString("작업일시 : 2024-03-05 14:03:09\\tPAGE : \\p\\t크로날  "));
        const PrintLine first = printLine(footer, 1, 3);
        QCOMPARE(first.left, QString("작업일시 : 2024-03-05 14:03:09"));
        QCOMPARE(first.center, QString("PAGE : 1"));
        QCOMPARE(first.right, QString("크로날  ")); // the company name untrimmed
        QCOMPARE(printLine("\\p / \\P", 2, 3).left, QString("2 / 3"));
        // A second press gives its own moment.
        QCOMPARE(printLine(previewPageFooter(pressed.addSecs(61), ""), 1, 1).left, QString("작업일시 : 2024-03-05 14:04:10"));
    }

    void previewTexts_table()
    {
        const QList<PreviewText>& t = previewTexts();
        // The ids are not positions: 33 entries end at id 27, yet ids 30 and 57 resolve, so
        // previewText looks up by id.
        QCOMPARE(t.size(), 33);
        QCOMPARE(t.first().id, 0);
        QCOMPARE(t.first().text, QString("파일"));
        QCOMPARE(t.last().id, 27);
        QCOMPARE(t.last().text, QString("작업취소"));
        QCOMPARE(previewText(4), QString("확대                   +"));
        QCOMPARE(previewText(5), QString("축소                   -"));
        QCOMPARE(previewText(6), QString("페이지맞춤    Enter"));
        QCOMPARE(previewText(57), QString("창너비맞춤    Ctrl+Enter"));
        QCOMPARE(previewText(30), QString("페이지 설정"));
    }

    void dialog_textsAndTitle()
    {
        QWidget parent;
        QPrintPreviewDialog* dialog = createCorrectionPreview(grid(3), "회사", QDateTime::currentDateTime(), &parent);
        QCOMPARE(dialog->windowTitle(), QString("보고서 미리보기"));
        // Every action's text, tooltip and status tip and every widget's tooltip and accessible
        // name are pooled, so a text passes wherever in the dialog it appears.
        QSet<QString> shown;
        for (QAction* a : dialog->findChildren<QAction*>())
            shown << a->text() << a->toolTip() << a->statusTip();
        for (QWidget* w : dialog->findChildren<QWidget*>())
            shown << w->toolTip() << w->accessibleName();
        for (const PreviewText& t : previewTexts()) {
            // The print-range dialog's own buttons carry these two when it opens.
            if (t.id == 15 || t.id == 16)
                continue;
            QVERIFY2(shown.contains(t.text), qPrintable(QString::number(t.id) + " " + t.text));
        }
        delete dialog;
    }

    // The grid as shown: hidden columns left out, the rows in the order the grid holds them.
    void gridAsShown()
    {
        ui::ListGrid grid;
        // Only the ID column carries the fourth field true, and it is the one left out of the
        // captions; the rows are set out of ID order to show that they are not sorted.
        grid.setColumns({{"ID", 500, Qt::AlignHCenter, true}, {"사용자명", 1500}, {"출근", 800}});
        grid.setRows({{"3", "나", "09:00"}, {"1", "가", "08:50"}, {"2", "다", " "}});
        const PrintGrid shown = printGridOf(grid);
        QCOMPARE(shown.captions, QStringList({"사용자명", "출근"}));
        QCOMPARE(shown.rows.size(), 3);
        QCOMPARE(shown.rows.at(0), QStringList({"나", "09:00"}));
        QCOMPARE(shown.rows.at(2), QStringList({"다", " "}));
        QVERIFY(qAbs(shown.widthsTwips.at(0) - 1500) < 40);
    }

    void previewOpensMaximised()
    {
        SeenPreview seen;
        QWidget window;
        // The preview goes through the registered runner, so no modal loop starts and the test
        // goes on at once.
        PreviewCorrectionGrid(grid(3), &window);
        QCOMPARE(seen.runs, 1);
        QCOMPARE(seen.title, QString("보고서 미리보기"));
        QVERIFY(seen.maximised);
    }

    void printsGridToPdf_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("onePage");
        QTest::newRow("three rows") << 3 << true;
        QTest::newRow("many rows") << 300 << false;
    }
    void printsGridToPdf()
    {
        QFETCH(int, rows);
        QFETCH(bool, onePage);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("grid.pdf"));
        setUpPreviewPrinter(&printer);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        // QMarginsF is left, top, right, bottom, here in points.
        QCOMPARE(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(30, 40, 30, 25));
        const GridPages pages(grid(rows), previewPageHeader(), previewPageFooter(QDateTime::currentDateTime(), "회사"));
        // The page count is taken before printing, and the PDF written afterwards must hold that
        // many page objects.
        const int count = pages.pageCount(&printer);
        QCOMPARE(count == 1, onePage);
        pages.print(&printer);
        QCOMPARE(pdfPages(dir.filePath("grid.pdf")), count);
    }
};

// Gives the test its main function and the application object that the widgets and dialogs need.
QTEST_MAIN(TestCorrectionPreview)
#include "tst_correctionpreview.moc"
