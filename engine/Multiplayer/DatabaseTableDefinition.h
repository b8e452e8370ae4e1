#pragma once

#include <cstdint>

// The game table a listing server (engine mode 1) publishes: the database
// plug-in's table options, then its columns. Pointed to by the start
// settings, owned by whoever built it (a listing tool builds it from its
// options: passwords are never compiled in).
struct SDatabaseTableDefinition
{
    static constexpr uint32_t PASSWORD_CAPACITY = 32;   // bytes, terminator included

    uint8_t allowRemoteQuery = 1;
    uint8_t allowRemoteUpdate = 1;
    uint8_t allowRemoteRemove = 1;
    char queryPassword[PASSWORD_CAPACITY] = {};
    char updatePassword[PASSWORD_CAPACITY] = {};
    char removePassword[PASSWORD_CAPACITY] = {};
    uint8_t oneRowPerSystemAddress = 1;
    uint8_t onlyUpdateOwnRows = 1;
    uint8_t removeRowOnPingFailure = 1;
    uint8_t removeRowOnDisconnect = 1;
    uint8_t generateRowIds = 1;
    const char* tableName = nullptr;
    int32_t columnCount = 0;
    const char* const* columnNames = nullptr;   // columnCount names
    const int32_t* columnTypes = nullptr;       // columnCount types: 0 numeric, 1 text, 2 binary, 3 pointer
};
