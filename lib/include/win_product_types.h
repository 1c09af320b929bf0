#ifndef KORVANE_WIN_PRODUCT_TYPES_H
#define KORVANE_WIN_PRODUCT_TYPES_H

#include <string>
#include <vector>

#include "win_types.h"

// Records of the factory product test. Their numbered members are the SDK's
// values, passed through in its order.
namespace WIN_Product {

struct ProductTestItem
{
    bool flag = false; // true when the SDK's first number is 0
    int itemNumber = 0;
    std::string itemName;
    std::string text; // sent for a failed item, empty when read from the SDK
};

struct ProductOrderNode
{
    int number1 = 0;
    int number2 = 0;
    int number3 = 0;
    int number4 = 0;
    int number5 = 0;
    int number6 = 0;
    std::string text1;
    std::string text2;
    std::string text3;
    int number7 = 0;
};

struct ProductOrderInfo
{
    std::string text1;
    int number1 = 0;
    int number2 = 0;
    int number3 = 0;
    int number4 = 0;
    int number5 = 0;
    int number6 = 0;
    std::string text2;
    std::string text3;
    std::string text4;
    std::string text5;
    std::string text6;
    std::string text7;
    std::string text8;
    std::string text9;
    std::string text10;
    std::string text11;
    std::string text12;
    std::string text13;
    std::vector<ProductTestItem> testItems;
    std::vector<win::SimCardInfo> secondList;
};

// A factory test report: only the failed items are sent as a list.
struct ProductReportDevTestResultInfo
{
    bool flag = false;
    std::vector<ProductTestItem> failedItems;
};

} // namespace WIN_Product

#endif
