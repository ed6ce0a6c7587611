// The real message box of core::prompt(): its buttons read "예", "아니요", "확인" and "취소",
// from Qt's own Korean translation where it is loaded and from the program's own texts where it
// is not; the answer is the button pressed.
#include "core/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using core::PromptAnswer;
using core::PromptButtons;
using core::PromptIcon;

namespace {

using Button = QMessageBox::StandardButton;

// A button's text as the operator reads it: without the keyboard mark ("예(&Y)" reads "예").
QString shown(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    text.remove(QLatin1Char('&'));
    return text;
}

struct Seen {
    QMap<Button, QString> texts; // by standard button
    Button defaultButton = QMessageBox::NoButton;
};

// Asks through the real prompt; once the box is up its buttons are read and `press` is clicked.
PromptAnswer askAndRead(const core::PromptRequest& request, Button press, Seen* seen)
{
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        watch.stop();
        for (QAbstractButton* b : box->buttons())
            seen->texts.insert(box->standardButton(b), b->text());
        if (auto* d = box->defaultButton())
            seen->defaultButton = box->standardButton(d);
        box->button(press)->click();
    });
    watch.start();
    core::MessageBoxPrompt real;
    return real.ask(request);
}

} // namespace

class TstPrompt : public QObject {
    Q_OBJECT
private slots:
    // First, before anything loads Qt's translation: the program's own texts.
    void buttonsWithoutQtsTranslation_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts"); // in the order Yes, No, Ok, Cancel of those shown
        QTest::newRow("question") << int(PromptButtons::YesNo) << int(QMessageBox::No) << int(PromptAnswer::No)
                                  << QStringList{"예", "아니요"};
        QTest::newRow("yes, no or cancel") << int(PromptButtons::YesNoCancel) << int(QMessageBox::Cancel)
                                           << int(PromptAnswer::Cancel) << QStringList{"예", "아니요", "취소"};
        QTest::newRow("ok or cancel") << int(PromptButtons::OkCancel) << int(QMessageBox::Ok) << int(PromptAnswer::Ok)
                                      << QStringList{"확인", "취소"};
        QTest::newRow("message") << int(PromptButtons::Ok) << int(QMessageBox::Ok) << int(PromptAnswer::Ok)
                                 << QStringList{"확인"};
    }
    void buttonsWithoutQtsTranslation()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Yes"));
        Seen seen;
        const PromptAnswer got = askAndRead({PromptIcon::Question, PromptButtons(buttons), "계속하시겠습니까?", "확인바람",
                                             PromptAnswer::Ok},
                                            Button(press), &seen);
        QCOMPARE(int(got), answer);
        QStringList inOrder;
        for (Button b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
            if (seen.texts.contains(b))
                inOrder << seen.texts.value(b);
        QCOMPARE(inOrder, texts);
    }

    // With Qt's Korean translation, as the program loads it at start-up.
    void questionWithQtsTranslation()
    {
        QVERIFY2(core::loadQtKorean(), "qtbase_ko.qm (qt6-translations-l10n) is not installed");
        QVERIFY(core::loadQtKorean()); // a second load changes nothing
        Seen seen;
        const PromptAnswer got = askAndRead({PromptIcon::Question, PromptButtons::YesNo, "삭제 하시겠습니까?", "확인",
                                             PromptAnswer::No},
                                            QMessageBox::Yes, &seen);
        QCOMPARE(got, PromptAnswer::Yes);
        QCOMPARE(seen.texts.size(), 2);
        QCOMPARE(shown(seen.texts.value(QMessageBox::Yes)), QString("예"));
        QCOMPARE(shown(seen.texts.value(QMessageBox::No)), QString("아니요"));
        QCOMPARE(seen.defaultButton, QMessageBox::No);
    }
};

QTEST_MAIN(TstPrompt)
#include "tst_prompt.moc"
