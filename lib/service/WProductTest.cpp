/*
 * Sends the product line's requests (login, orders, licences, burning, test results) to the SDK
 * through one shared object. Each win_ function fetches that object and forwards its arguments;
 * the method then wraps a single ZJ_ call in a lambda that takes a request id and gives it to
 * sendServiceRequest together with the typed callback. The bool that comes back is passed up
 * unchanged. The instance pointer is the only state kept here, so the requests share no data of
 * their own.
 */
#include "WProductTest.h"

#include "WServiceRequest.h"
#include "WInfoUtils.h"
#include "win_product_test.h"

WProductTest* WProductTest::m_instance = nullptr;
// Guards the instance pointer only: getInstance releases it before returning, so requests made
// through the object run without this lock.
std::mutex WProductTest::m_mutex;

WProductTest* WProductTest::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Test and creation happen under the same lock, so two threads making the first call cannot
    // each build an instance.
    if (!m_instance)
        m_instance = new WProductTest();
    return m_instance;
}

// Pointers obtained from getInstance before this call dangle afterwards, so no request may still
// be using the object. The win_ functions fetch the pointer anew on each call and keep none.
void WProductTest::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Deleting null does nothing, so clearing twice, or before first use, is harmless. The reset
    // to null below makes the next getInstance build a new object instead of returning the freed
    // one.
    delete m_instance;
    m_instance = nullptr;
}

bool WProductTest::userLogin(const std::string& account, const std::string& password,
                             const WCallbackInterface<int>& callback)
{
    // The lambda refers to the caller's strings instead of copying them, so it may run only until
    // this method returns; the same holds for the other [&] lambdas below. The id goes first in
    // this SDK call, but last in the others that take further arguments.
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_LoginByMobile(id, account.c_str(), password.c_str()); });
}

bool WProductTest::getOrderList(const WCallbackInterface<std::vector<WIN_Product::ProductOrderNode>>& callback)
{
    return sendServiceRequest(callback, [](unsigned int id) { return ZJ_GetOrderList(id); });
}

bool WProductTest::getOrderInfo(const std::string& order,
                                const WCallbackInterface<WIN_Product::ProductOrderInfo>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_GetOrderInfo(order.c_str(), id); });
}

bool WProductTest::getLicense(const std::string& text1, const std::string& text2, const std::string& text3,
                              const std::string& text4, const WCallbackInterface<WProductBurnInfoCallback>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_GetLicense(text1.c_str(), text2.c_str(), text3.c_str(), text4.c_str(), id);
    });
}

bool WProductTest::burnProductLicense(const std::string& text1, const std::string& text2, const std::string& text3,
                                      const WProductBurnInfoCallback& code, const std::string& text5,
                                      const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        // The two halves of `code` are not adjacent here: text5 goes between code.text1 and
        // code.text2. All are plain C strings, so the compiler would not notice a swap.
        return ZJ_BurnProductInfo(text1.c_str(), text2.c_str(), text3.c_str(), code.text1.c_str(), text5.c_str(),
                                  code.text2.c_str(), id);
    });
}

bool WProductTest::reportProductDeviceResult(const std::string& text1, const WProductBurnInfoCallback& code,
                                             const std::string& text3, int value,
                                             const WIN_Product::ProductReportDevTestResultInfo& result,
                                             const WCallbackInterface<WProductReportCallback>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        // Built inside the lambda, so the list exists only if the request gets as far as the SDK
        // call, and each run frees the list it made.
        stru_COS_LIST* failedItems = WInfoUtils::getCosList(result);
        // The SDK's answer is stored, not returned directly, so that the list is freed whether or
        // not the call succeeded. The cast narrows the flag to one byte.
        const int accepted = ZJ_ReportProductResult(text1.c_str(), code.text1.c_str(), code.text2.c_str(),
                                                    text3.c_str(), value, static_cast<unsigned char>(result.flag),
                                                    failedItems, id);
        // The SDK takes the items over during the call; what it leaves (the
        // head, and any item it kept out) is ours to free.
        WInfoUtils::freeProductFailedItemCosList(failedItems);
        return accepted;
    });
}

bool WProductTest::noticeProductOrderTest(const std::string& order, bool start, const WCallbackInterface<int>& callback)
{
    // The SDK takes the switch as a number: true is sent as 1, false as 0.
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_NoticeProductTest(order.c_str(), start ? 1 : 0, id); });
}

bool win_testUserLogin(const std::string& account, const std::string& password, const WCallbackInterface<int>& callback)
{
    return WProductTest::getInstance()->userLogin(account, password, callback);
}

bool win_getOrderList(const WCallbackInterface<std::vector<WIN_Product::ProductOrderNode>>& callback)
{
    return WProductTest::getInstance()->getOrderList(callback);
}

bool win_getOrderInfo(const std::string& order, const WCallbackInterface<WIN_Product::ProductOrderInfo>& callback)
{
    return WProductTest::getInstance()->getOrderInfo(order, callback);
}

bool win_getLicense(const std::string& text1, const std::string& text2, const std::string& text3,
                    const std::string& text4, const WCallbackInterface<WProductBurnInfoCallback>& callback)
{
    return WProductTest::getInstance()->getLicense(text1, text2, text3, text4, callback);
}

bool win_burnProductLicense(const std::string& text1, const std::string& text2, const std::string& text3,
                            const WProductBurnInfoCallback& code, const std::string& text5,
                            const WCallbackInterface<int>& callback)
{
    return WProductTest::getInstance()->burnProductLicense(text1, text2, text3, code, text5, callback);
}

bool win_reportProductDeviceResult(const std::string& text1, const WProductBurnInfoCallback& code,
                                   const std::string& text3, int value,
                                   const WIN_Product::ProductReportDevTestResultInfo& result,
                                   const WCallbackInterface<WProductReportCallback>& callback)
{
    return WProductTest::getInstance()->reportProductDeviceResult(text1, code, text3, value, result, callback);
}

bool win_noticeProductOrderTest(const std::string& order, bool start, const WCallbackInterface<int>& callback)
{
    return WProductTest::getInstance()->noticeProductOrderTest(order, start, callback);
}
