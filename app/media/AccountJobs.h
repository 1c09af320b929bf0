#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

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
    // The live cards' local recordings that run.
    static int recordings();
    // `question` (the sign-out, exit or restart question), preceded by how
    // many downloads and conversions run or wait and that they will be
    // stopped, and how many local recordings run and that they will be
    // stopped and saved; `question` alone when none does.
    static QString confirmText(const QString& question);
    // Asks confirmText(question) in a modal question over `parent`; true
    // when the user confirms. The count follows the jobs while the question
    // is open: a job that ends meanwhile leaves it.
    static bool confirm(const QString& question, QWidget* parent);
    // Stops and drops every download and conversion; returns when the
    // library has removed their temporary files.
    static void stopAll();
    // Stops every job as stopAll() does and ends the local recordings, and
    // returns `notice` followed by how many downloads and conversions,
    // running or waiting, were stopped, and how many recordings were saved
    // (or could not be); `notice` alone when there was none. For a session
    // the cloud ended: the user chose nothing, so is told what was lost.
    static QString stopAllAndTell(const QString& notice);
};
