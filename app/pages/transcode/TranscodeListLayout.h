#pragma once

#include <QString>

class BaseListWidget;
class QWidget;

// The transcoding page's two lists (queued files, conversions) share one
// frame: a 60 px header with a "preview" and an "information" column split
// by a line, a rule below it, and the list filling the rest of `owner`.
// `beforeInformation` and `afterInformation` line the information column up
// with the rows below. Returns the list.
BaseListWidget* buildTranscodeList(QWidget* owner, const QString& preview, const QString& information,
                                   int beforeInformation, int afterInformation);
