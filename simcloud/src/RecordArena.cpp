/*
 * Backs record snapshots with zero-filled heap blocks that the arena frees together, and moves
 * text in and out of fixed-width C fields.
 */
#include "RecordArena.h"

#include <cstdlib>
#include <cstring>

namespace simcloud {

RecordArena::~RecordArena()
{
    for (void* b : blocks_) {
        std::free(b);
    }
}

void* RecordArena::block(std::size_t size)
{
    // Growing first means push_back cannot throw and leak the new block.
    blocks_.reserve(blocks_.size() + 1);
    // calloc may return null for size 0, which would look like exhausted memory.
    void* b = std::calloc(1, size == 0 ? 1 : size);
    if (b == nullptr) {
        throw std::bad_alloc();
    }
    blocks_.push_back(b);
    return b;
}

char* RecordArena::copy(const std::string& text)
{
    char* b = static_cast<char*>(block(text.size() + 1));
    // The zero fill supplies the terminator.
    std::memcpy(b, text.data(), text.size());
    return b;
}

void copyField(char* field, std::size_t width, const std::string& text)
{
    if (width == 0) {
        return;
    }
    std::size_t n = text.size() < width - 1 ? text.size() : width - 1;
    // "aé" is 3 bytes; in width 3, n drops from 2 to 1 and "a" remains.
    if (n < text.size()) {
        // Do not leave half a UTF-8 character behind.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

std::string fieldText(const char* field, std::size_t width)
{
    if (field == nullptr) {
        return std::string();
    }
    const void* end = std::memchr(field, '\0', width);
    return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : width);
}

} // namespace simcloud
