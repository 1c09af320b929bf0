#pragma once

#include <QString>

// The links of a QR-code login session, from the web server's answer to the
// code request: the code's own link (put into the QR text), the link that is
// polled for the phone's confirmation, and the answer's "token" header.
struct LoginHrefInfo
{
    QString selfHref;
    QString queryHref;
    QString token;
};
