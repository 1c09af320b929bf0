/*
 * Declares the production line's operations behind one process-wide instance: login, order
 * look-up, licence fetching and burning, and test reporting. Results come back through the typed
 * callback passed to each request. A licence travels between calls as one record: getLicense
 * delivers a WProductBurnInfoCallback, and burnProductLicense and reportProductDeviceResult take
 * that same type as their code argument.
 */
#ifndef KORVANE_WPRODUCTTEST_H
#define KORVANE_WPRODUCTTEST_H

#include <mutex>
#include <string>
#include <vector>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "win_product_types.h"

// The production line's requests. Stateless; most of these SDK requests take
// the request id as their last argument.
class WProductTest
{
public:
    static WProductTest* getInstance();
    static void clear();

    bool userLogin(const std::string& account, const std::string& password, const WCallbackInterface<int>& callback);
    bool getOrderList(const WCallbackInterface<std::vector<WIN_Product::ProductOrderNode>>& callback);
    bool getOrderInfo(const std::string& order, const WCallbackInterface<WIN_Product::ProductOrderInfo>& callback);
    bool getLicense(const std::string& text1, const std::string& text2, const std::string& text3,
                    const std::string& text4, const WCallbackInterface<WProductBurnInfoCallback>& callback);
    // Takes the record by const reference, so what getLicense delivered can be handed over
    // unchanged and used again for the report.
    bool burnProductLicense(const std::string& text1, const std::string& text2, const std::string& text3,
                            const WProductBurnInfoCallback& code, const std::string& text5,
                            const WCallbackInterface<int>& callback);
    bool reportProductDeviceResult(const std::string& text1, const WProductBurnInfoCallback& code,
                                   const std::string& text3, int value,
                                   const WIN_Product::ProductReportDevTestResultInfo& result,
                                   const WCallbackInterface<WProductReportCallback>& callback);
    bool noticeProductOrderTest(const std::string& order, bool start, const WCallbackInterface<int>& callback);

private:
    // Private, so that getInstance stays the only way for outside code to obtain an object.
    WProductTest() = default;

    static WProductTest* m_instance;
    static std::mutex m_mutex;
};

#endif
