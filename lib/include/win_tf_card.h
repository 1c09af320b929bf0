#ifndef KORVANE_WIN_TF_CARD_H
#define KORVANE_WIN_TF_CARD_H

#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"

// The storage (TF) card of one device. True means the SDK accepted the
// request; the answer then comes once on an SDK thread (or -1001 on a
// time-out thread). False means refused: the descriptor is answered only by
// its time-out.

bool win_formatTFCard(const std::string& deviceId, const WCallbackInterface<int>& callback);
// Always answered with code 0; a card is present when value1 is not 0 and
// usable when value4 is 0.
bool win_getTFCardInfo(const std::string& deviceId, const WCallbackInterface<WTfCardInfoCallback>& callback);

#endif
