#include "users/RegisterPolicy.h"

#include "core/State.h"
#include "ui/ListGrid.h"

#include <QHeaderView>

namespace users {

namespace {

bool siteWithDeskReader() { return core::G().gSiteCode == QLatin1String("00516"); }

// The register window of site "00516" (frm사용자등록3).
class SiteRegisterPolicy : public RegisterPolicy {
public:
    bool boundUserList() const override { return true; }
    QString listName() const override { return QStringLiteral("TDBGData"); }
    // User_GridFontSet: the cells and the headings of every column in "굴림체" 10.
    void styleList(ui::ListGrid* grid) const override
    {
        QFont f = grid->font();
        f.setFamily(QStringLiteral("굴림체"));
        f.setPointSize(10);
        grid->setFont(f);
        QFont h = grid->horizontalHeader()->font();
        h.setFamily(QStringLiteral("굴림체"));
        h.setPointSize(10);
        grid->horizontalHeader()->setFont(h);
    }
    bool keepsIssueDateCaption() const override { return true; }
    bool deletesSelectedRows() const override { return false; }
    bool startsDeskReader() const override
    {
        // A port that is no number, or 0, means no desk reader.
        return siteWithDeskReader() && core::G().gCardReadPort.trimmed().toInt() > 0;
    }
    bool acceptsDigent(int a, int b) const override { return (a == 5 || a == 6) && (b == 7 || b == 128); }
    int digentRawFileBytes() const override { return 280 * 320 + 1; }
    // Three failed erases in a row end the job (the terminal would be asked without end).
    int eraseFailuresAllowed() const override { return 3; }
    bool deleteAllBeforeReadAll() const override { return true; }
    bool busyBoxOnOneUserSend() const override { return false; }
    bool siteConfigurationStep() const override { return false; }
    bool locksTabsDuringJob() const override { return false; }
};

} // namespace

bool RegisterPolicy::startsDeskReader() const { return siteWithDeskReader(); }

std::unique_ptr<RegisterPolicy> makeRegisterPolicy(const QString& systemName)
{
    if (systemName == kSiteRegisterWindowName)
        return std::make_unique<SiteRegisterPolicy>();
    return std::make_unique<RegisterPolicy>();
}

} // namespace users
