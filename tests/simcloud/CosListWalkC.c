/* Walks a list from C, so the SDK header is compiled as C as well. */
#include "client_sdk.h"

int cos_list_walk_c(const stru_COS_LIST* list)
{
    stru_COS_LIST_ITERATOR iterator;
    int count = 0;
    void* element;
    for (element = Cos_ListLoopHead(list, &iterator); element != NULL; element = Cos_ListLoopNext(list, &iterator)) {
        ++count;
    }
    return count;
}
