#pragma once
// A terminal job as the user registration window hands it to the registration engine (its
// RegisterJobs::User_CommOpen); the configuration tab starts its own jobs from the last one.
#include <QString>

namespace users {

// What the tab switch hands the job it starts (the window's JobName, TermInfo, DeviceNo and the
// frame-end timer TimerRcvEnd with FrameEndTicks).
struct JobStart {
    QString jobName;  // "버전확인" (tab 1) or "환경읽기" (tab 2)
    QString termInfo; // the terminal record (core::GetTermInfo); "" when the code names none
    int deviceNo = 0;
    int frameEndIntervalMs = 2;
    int frameEndTicks = 1; // 신호처리시간 + 1 (RegEngine's mRcvEndTicks)
};

} // namespace users
