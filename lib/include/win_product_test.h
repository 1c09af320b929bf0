#ifndef KORVANE_WIN_PRODUCT_TEST_H
#define KORVANE_WIN_PRODUCT_TEST_H

#include <string>
#include <vector>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "win_product_types.h"

// The factory production line: an operator's login, the production orders,
// a device code fetched for a product and burnt onto a device, the device's
// test results and the start or end of an order's test. The texts and numbers
// are the SDK's own; the library passes them in the order given.
//
// Every function registers the callback under a fresh request id and returns
// true when the SDK accepted the request; the answer then comes once, on an
// SDK thread (or as -1001 on a time-out thread). A refused request is answered
// only by its time-out, if it has one.

// Logs in with the account exactly as given (no country prefix, no e-mail).
bool win_testUserLogin(const std::string& account, const std::string& password,
                       const WCallbackInterface<int>& callback);
bool win_getOrderList(const WCallbackInterface<std::vector<WIN_Product::ProductOrderNode>>& callback);
bool win_getOrderInfo(const std::string& order, const WCallbackInterface<WIN_Product::ProductOrderInfo>& callback);
// The answer carries the device code as two texts.
bool win_getLicense(const std::string& text1, const std::string& text2, const std::string& text3,
                    const std::string& text4, const WCallbackInterface<WProductBurnInfoCallback>& callback);
// Writes the device code (as win_getLicense delivered it) onto a device.
bool win_burnProductLicense(const std::string& text1, const std::string& text2, const std::string& text3,
                            const WProductBurnInfoCallback& code, const std::string& text5,
                            const WCallbackInterface<int>& callback);
bool win_reportProductDeviceResult(const std::string& text1, const WProductBurnInfoCallback& code,
                                   const std::string& text3, int value,
                                   const WIN_Product::ProductReportDevTestResultInfo& result,
                                   const WCallbackInterface<WProductReportCallback>& callback);
bool win_noticeProductOrderTest(const std::string& order, bool start, const WCallbackInterface<int>& callback);

#endif
