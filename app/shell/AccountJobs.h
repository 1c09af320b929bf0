#pragma once

#include <QCoreApplication>
#include <QString>

// The background jobs an account started: its recording downloads and MP4
// conversions. They belong to that account and end with its session: at
// sign-out and at exit they are stopped, their temporary files removed and
// their rows dropped, so the next account starts with empty lists and hears
// of no job it did not start. GUI thread only.
class AccountJobs
{
    Q_DECLARE_TR_FUNCTIONS(AccountJobs)

public:
    // Downloads and conversions running or waiting to start.
    static int downloads();
    static int conversions();
    // `question` (the sign-out or exit question), preceded by how many
    // downloads and conversions run or wait and that they will be stopped;
    // `question` alone when none does.
    static QString confirmText(const QString& question);
    // Stops and drops every download and conversion; returns when the
    // library has removed their temporary files.
    static void stopAll();
};
