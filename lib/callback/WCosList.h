#ifndef KORVANE_WCOSLIST_H
#define KORVANE_WCOSLIST_H

#include <vector>

#include "client_sdk.h"

// The one walker of the SDK's Cos lists. A list's elements stay its owner's:
// an SDK list given to a callback lives only while the callback runs, and a
// record's list only while the record does.
//
// No lock: the caller keeps the list still while it walks, except that the
// element just handed out may be unlinked and freed (the SDK's iterator has
// taken its successor already).
class WCosList
{
public:
    WCosList() = delete;

    // Calls visit(void* element) for each element, head to tail. A null list
    // visits nothing.
    template <class Visit>
    static void forEach(const stru_COS_LIST* list, Visit&& visit)
    {
        if (!list)
            return;
        stru_COS_LIST_ITERATOR iterator{};
        for (void* element = Cos_ListLoopHead(list, &iterator); element; element = Cos_ListLoopNext(list, &iterator))
            visit(element);
    }

    // The elements as Node pointers, head to tail.
    template <class Node, class Container = std::vector<Node*>>
    static Container nodes(const stru_COS_LIST* list)
    {
        Container elements;
        forEach(list, [&elements](void* element) { elements.push_back(static_cast<Node*>(element)); });
        return elements;
    }
};

#endif
