#pragma once
// The one reader of a terminal's 단말기환경 row into the columns the ASCII configuration block is
// built from (proto::TerminalSettingsRow). The settings exchange (CommCfgWrite) and the
// configuration tab of the user registration window both build their "CFG_WR" block from it:
//
//   const links::TermCfgRowRead r = links::ReadTermCfgRow(code);
//   if (r.result == links::TermCfgRowRead::Result::One)
//       frame = proto::AsciiConfigBlock::build(r.row).writeFrame();
//
// The terminal code is bound as given (not trimmed). Numbers come as their decimal text (1234,
// 1.5), texts as their CP949 bytes as stored (blanks kept), Null as no value.
#include "link/proto/AsciiConfigBlock.h"

#include <QString>

namespace links {

struct TermCfgRowRead {
    enum class Result {
        One,       // exactly one row: `row` holds it
        NoneOrMany, // no row, or more than one, for the code: nothing to build from
        Failed,    // the query failed: errorNumber and error tell why
    };
    Result result = Result::NoneOrMany;
    proto::TerminalSettingsRow row;
    int errorNumber = 0;
    QString error;
};

TermCfgRowRead ReadTermCfgRow(const QString& termCode);

} // namespace links
