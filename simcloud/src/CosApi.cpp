// The Cos_* helpers: zero-filled blocks, intrusive lists and the log call.
// Lists take no lock: whoever owns a list keeps other threads off it.

#include "client_sdk.h"

#include "CApiGuard.h"
#include "SdkLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Shared step of both loop functions. A null node ends the loop, and so does an element whose
// pvData is null, since callers stop at the first null they get.
void* advance(stru_COS_LIST_ITERATOR* iterator, stru_COS_LIST_NODE* node)
{
    iterator->pstCurrent = node;
    // Taken now, so the caller may unlink (and free) the element it gets.
    iterator->pstNext = node != nullptr ? node->pstNext : nullptr;
    return node != nullptr ? node->pvData : nullptr;
}

} // namespace

extern "C" {

void* Cos_MallocClr(size_t uiSize)
{
    // A size of 0 still allocates one byte, so a null result means that the allocation failed.
    // Release the block with free.
    return std::calloc(1, uiSize == 0 ? 1 : uiSize);
}

// Marks the node as belonging to no list, which the add functions require. Calling it on a linked
// node would leave its neighbours pointing to it.
void Cos_list_NodeInit(stru_COS_LIST_NODE* pstNode, void* pvData)
{
    if (pstNode == nullptr) {
        return;
    }
    pstNode->pstNext = nullptr;
    pstNode->pstPrev = nullptr;
    pstNode->pvData = pvData;
    pstNode->pstList = nullptr;
}

void Cos_List_NodeAddTail(stru_COS_LIST* pstList, stru_COS_LIST_NODE* pstNode)
{
    // A node can be in one list at a time; adding one that is already linked does nothing.
    if (pstList == nullptr || pstNode == nullptr || pstNode->pstList != nullptr) {
        return;
    }
    pstNode->pstList = pstList;
    pstNode->pstNext = nullptr;
    pstNode->pstPrev = pstList->pstTail;
    if (pstList->pstTail != nullptr) {
        pstList->pstTail->pstNext = pstNode;
    } else {
        // The list was empty, so the node becomes head as well as tail.
        pstList->pstHead = pstNode;
    }
    pstList->pstTail = pstNode;
    ++pstList->uiCount;
}

void Cos_List_NodeAddHead(stru_COS_LIST* pstList, stru_COS_LIST_NODE* pstNode)
{
    if (pstList == nullptr || pstNode == nullptr || pstNode->pstList != nullptr) {
        return;
    }
    pstNode->pstList = pstList;
    pstNode->pstPrev = nullptr;
    pstNode->pstNext = pstList->pstHead;
    if (pstList->pstHead != nullptr) {
        pstList->pstHead->pstPrev = pstNode;
    } else {
        pstList->pstTail = pstNode;
    }
    pstList->pstHead = pstNode;
    ++pstList->uiCount;
}

void Cos_list_NodeRmv(stru_COS_LIST* pstList, stru_COS_LIST_NODE* pstNode)
{
    // A node of another list, or of none, is left alone, so removing a node twice is harmless as
    // long as its memory exists.
    if (pstList == nullptr || pstNode == nullptr || pstNode->pstList != pstList) {
        return;
    }
    if (pstNode->pstPrev != nullptr) {
        pstNode->pstPrev->pstNext = pstNode->pstNext;
    } else {
        pstList->pstHead = pstNode->pstNext;
    }
    if (pstNode->pstNext != nullptr) {
        pstNode->pstNext->pstPrev = pstNode->pstPrev;
    } else {
        pstList->pstTail = pstNode->pstPrev;
    }
    // Clearing the links and the owner lets the node be added again; pvData is kept.
    pstNode->pstNext = nullptr;
    pstNode->pstPrev = nullptr;
    pstNode->pstList = nullptr;
    if (pstList->uiCount > 0) {
        --pstList->uiCount;
    }
}

void* Cos_ListLoopHead(const stru_COS_LIST* pstList, stru_COS_LIST_ITERATOR* pstIterator)
{
    if (pstIterator == nullptr) {
        return nullptr;
    }
    *pstIterator = stru_COS_LIST_ITERATOR {};
    if (pstList == nullptr) {
        return nullptr;
    }
    pstIterator->pstList = pstList;
    return advance(pstIterator, pstList->pstHead);
}

void* Cos_ListLoopNext(const stru_COS_LIST* pstList, stru_COS_LIST_ITERATOR* pstIterator)
{
    if (pstList == nullptr || pstIterator == nullptr || pstIterator->pstList != pstList) {
        return nullptr;
    }
    // Continues from the saved node, so a loop body may free the element it was given but not the
    // one after it.
    return advance(pstIterator, pstIterator->pstNext);
}

void Cos_LogPrintf(const char* pcFunction, int iLine, const char* pcTag, int iLevel, const char* pcFormat, ...)
{
    if (pcFormat == nullptr) {
        return;
    }
    std::va_list args;
    va_start(args, pcFormat);
    simcloud::guardedVoid([&] {
        // Measuring consumes an argument list, so it works on a copy and args stays fresh for the
        // formatting call.
        std::va_list measure;
        va_copy(measure, args);
        const int length = std::vsnprintf(nullptr, 0, pcFormat, measure);
        va_end(measure);
        if (length < 0) {
            return;
        }
        // The extra byte holds the terminator that vsnprintf writes; the resize below drops it
        // again.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), pcFormat, args);
        text.resize(static_cast<std::size_t>(length));
        simcloud::SdkLog::instance().write(pcFunction, iLine, pcTag, iLevel, text);
    });
    // Outside the guarded body, so it also runs when building the text throws or the length is
    // negative.
    va_end(args);
}

} // extern "C"
