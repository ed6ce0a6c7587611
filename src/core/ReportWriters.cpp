#include "core/ReportWriters.h"

#include "core/Logs.h"

namespace core {

void ReportWriters::add(const QString& name, ReportWriter writer) { writers_.insert(name, std::move(writer)); }

bool ReportWriters::has(const QString& name) const { return writers_.contains(name); }

bool ReportWriters::call(const QString& name, const ReportCall& call) const
{
    const auto it = writers_.constFind(name);
    if (it == writers_.constEnd() || !it.value()) {
        WriteWorkLog(0, QStringLiteral("frm보고서근태"), name + QStringLiteral(" : 사용할 수 없는 출력입니다."));
        return false;
    }
    // A copy: a writer that lets window events run must not see its own entry replaced.
    const ReportWriter writer = it.value();
    writer(call);
    return true;
}

ReportWriters& reportWriters()
{
    static ReportWriters table;
    return table;
}

bool registerReportWriter(const QString& name, ReportWriter writer)
{
    reportWriters().add(name, std::move(writer));
    return true;
}

} // namespace core
