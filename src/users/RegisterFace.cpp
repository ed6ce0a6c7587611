/*
 * Derives the user register window's face from settings. It reads the opening mode from the
 * open-mode text (kind, terminal code, caption, first tab and tabs out of use) and the frame-end
 * timing from the signal-time text. It picks the captions, labels and box sizes by the program's
 * site code and edition name. Each result is computed fresh from core::G() and the arguments.
 */
#include "users/RegisterFace.h"

#include "core/State.h"

namespace users {

namespace {

bool compactEdition()
{
    const QString& e = core::G().gEditionName;
    // The two compact editions get the shorter tab captions and the joining-date caption in place
    // of the issue date.
    return e == QLatin1String("QELM") || e == QLatin1String("Orlev_Comp");
}

} // namespace

// --- Opening mode -----------------------------------------------------------------------------

OpenMode OpenMode::parse(const QString& regOpenMode)
{
    OpenMode m;
    // The first character picks the kind and the trimmed rest is the terminal code, so "2 T01"
    // gives Registration with "T01". An empty text or any other first character keeps OpenMode's
    // initial kind and clears the code.
    const QChar first = regOpenMode.isEmpty() ? QChar() : regOpenMode.at(0);
    m.termCode = regOpenMode.mid(1).trimmed();
    if (first == QLatin1Char('2'))
        m.kind = Kind::Registration;
    else if (first == QLatin1Char('3'))
        m.kind = Kind::Configuration;
    else if (first == QLatin1Char('A'))
        m.kind = Kind::NoConfiguration;
    else
        m.termCode.clear();
    return m;
}

QString OpenMode::caption() const
{
    // Registration and NoConfiguration share the user-registration caption; AllTabs leaves the
    // switch and gets the combined caption.
    switch (kind) {
    case Kind::Registration:
    case Kind::NoConfiguration: return QStringLiteral("카드사용자 및 사용자등록 작업");
    case Kind::Configuration: return QStringLiteral("단말기 환경설정 작업");
    case Kind::AllTabs: break;
    }
    return QStringLiteral("카드사용자 및 단말기 환경설정");
}

int OpenMode::firstTab() const
{
    switch (kind) {
    case Kind::Registration: return RegistrationTab;
    case Kind::Configuration: return ConfigurationTab;
    // Every kind other than Registration and Configuration opens on the all-users tab.
    default: return AllUsersTab;
    }
}

QList<int> OpenMode::tabsOutOfUse() const
{
    // A registration opening puts only the configuration tab out of use, a configuration opening
    // puts both user tabs out of use, and AllTabs puts none out of use.
    switch (kind) {
    case Kind::Registration:
    case Kind::NoConfiguration: return {ConfigurationTab};
    case Kind::Configuration: return {AllUsersTab, RegistrationTab};
    case Kind::AllTabs: break;
    }
    return {};
}

// --- Frame-end timing ----------------------------------------------------------------------------

FrameEndTiming frameEndTiming(const QString& sigTime)
{
    FrameEndTiming t;
    // The comparison is one of texts: "10" lies between "1" and "9" as well.
    if (sigTime != QLatin1String("0") && sigTime >= QLatin1String("1") && sigTime <= QLatin1String("9"))
        t.intervalMs = 100;
    // Ticks are the leading digits of the trimmed text plus one: "12s" gives 13, and "" or "abc"
    // gives 0 + 1 = 1. The interval test above uses the untrimmed text, so " 5" keeps the default
    // interval but gives 6 ticks.
    int digits = 0;
    const QString v = sigTime.trimmed();
    while (digits < v.size() && v.at(digits).isDigit())
        ++digits;
    t.ticks = v.left(digits).toInt() + 1;
    return t;
}

// --- Captions by site and edition -------------------------------------------------------------

RegisterFace registerFace()
{
    const core::ProgramState& g = core::G();
    RegisterFace f;
    const bool compact = compactEdition();
    const QString issue = compact ? QStringLiteral("입사일자") : QStringLiteral("발급일자");
    f.tabCaptions = compact ? QStringList{QStringLiteral("전체 사용자"), QStringLiteral("사용자 등록"),
                                          QStringLiteral("단말기 환경설정 작업")}
                            : QStringList{QStringLiteral("전체 사용자 현황"), QStringLiteral("카드 등록작업"),
                                          QStringLiteral("단말기 환경설정 작업")};
    f.listHeaders = {QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("부    서"),
                     QStringLiteral("직    책"), QStringLiteral("전화번호"), QStringLiteral("휴대번호"), issue};
    f.labels = {QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("전화번호"),
                QStringLiteral("휴대전화"), QStringLiteral("부서코드"), QStringLiteral("직책코드"),
                issue,                      QStringLiteral("주민번호"), QStringLiteral("E-Mail"),
                QStringLiteral("주    소"), QStringLiteral("비    고")};
    f.excelCaptions = QStringLiteral("사용자관리||카드번호||사용자명||부     서||직     책||전화번호||휴대번호||") + issue;

    // The site rows, the first match applying.
    const QString& site = g.gSiteCode;
    auto employeeNumber = [&f](int digits) {
        // employeeNumber(9) gives the caption "사원번호(9)", shows label 8 and limits box 5 to 9
        // characters.
        f.labels[8] = QStringLiteral("사원번호(%1)").arg(digits);
        f.label8Shown = true;
        f.box5MaxLength = digits;
    };
    // The site checks form an else-if chain, so the first match applies. Only an unmatched site
    // looks at the upload and NEIS flags. NEIS is tested last and wins when both are set.
    if (site == QLatin1String("00263") || site == QLatin1String("00490")) {
        employeeNumber(9);
    } else if (site == QLatin1String("9999A")) {
        f.labels[8] = QStringLiteral("연장 차감시간");
        f.label8Shown = true;
        f.labels[9] = QStringLiteral("설정시간");
        f.labels[10] = QStringLiteral("시    급");
    } else if (site == QLatin1String("00341")) {
        employeeNumber(10);
    } else if (site == QLatin1String("00314")) {
        f.studentNumberLayout = true;
        f.labels[2] = QStringLiteral("학    번");
    } else if (site == QLatin1String("00496")) {
        employeeNumber(16);
    } else if (site == QLatin1String("00517") || site == QLatin1String("00530")) {
        f.labels[8] = QStringLiteral("더존 ID");
    } else if (site == QLatin1String("00528")) {
        f.labels[7] = QStringLiteral("ERP ID");
    } else if (site == QLatin1String("00543")) {
        f.labels[8] = QStringLiteral("사원번호");
    } else {
        if (g.gSaeolUpload || g.gSaeolSiDo)
            f.labels[8] = QStringLiteral("연결 ID");
        if (g.gNeisSite)
            f.labels[8] = QStringLiteral("NEIS ID");
    }

    // The edition rows.
    if (g.gEditionName == QLatin1String("VORAN")) {
        // The edition rows apply after the site rows and touch no captions, so a site's label 8
        // text stays. Only this edition widens box 5 and shows the retire field; the compact
        // editions share its box 6 width and its other shown fields.
        f.box5WidthTwips = 2295;
        f.box6WidthTwips = 4035;
        f.label8Shown = f.retireShown = f.doorShown = f.autoTimeShown = true;
    } else if (compact) {
        f.box6WidthTwips = 4035;
        f.label8Shown = f.doorShown = f.autoTimeShown = true;
    }
    return f;
}

} // namespace users
