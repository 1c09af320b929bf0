#ifndef SIMCLOUD_RECORDARENA_H
#define SIMCLOUD_RECORDARENA_H

#include "client_sdk.h"

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace simcloud {

// The memory of one snapshot of records: every record, list node and text of
// the snapshot is a zero-filled block of the arena, released together when
// the arena dies. Records handed to callers are never changed after the
// snapshot is built; a change builds a new arena. Not thread-safe: one thread
// builds it, readers only read.
class RecordArena
{
public:
    RecordArena() = default;
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;
    ~RecordArena();

    // A zero-filled T (a C record), owned by the arena.
    template <typename T>
    T* make()
    {
        return static_cast<T*>(block(sizeof(T)));
    }

    // A NUL-terminated copy of text, owned by the arena.
    char* copy(const std::string& text);

    void* block(std::size_t size);

private:
    std::vector<void*> blocks_;
};

// Copies text into a fixed field, cut to its width less one byte (at a UTF-8
// character boundary) and NUL-terminated.
void copyField(char* field, std::size_t width, const std::string& text);

template <std::size_t N>
void copyField(char (&field)[N], const std::string& text)
{
    copyField(field, N, text);
}

// Puts element (whose link is node) at the end of list.
template <typename T>
void appendNode(stru_COS_LIST* list, T* element)
{
    Cos_list_NodeInit(&element->stNode, element);
    Cos_List_NodeAddTail(list, &element->stNode);
}

// A text from a fixed field that may lack its terminator.
std::string fieldText(const char* field, std::size_t width);

} // namespace simcloud

#endif // SIMCLOUD_RECORDARENA_H
