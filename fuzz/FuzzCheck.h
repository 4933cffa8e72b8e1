/*
 * Gives each fuzz target two helpers: a check that prints the broken condition with its file and
 * line and then aborts, and a wrapper that turns libFuzzer's raw input into a QByteArray.
 */
#pragma once
// What a fuzz target checks beyond "no crash": a broken property aborts, so libFuzzer keeps the input.
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

// The do-while(0) wrapper makes the macro a single statement, so it behaves correctly after an
// unbraced if and still takes a trailing semicolon.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

// The QByteArray constructor copies all size bytes, including any zero bytes.
inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
