#pragma once
// Failures of the puzzle core that callers can tell apart.
#include <stdexcept>

#include "data/json/Json.h"

namespace blocks::puzzle {

// A cell, slot or argument position outside its container.
class IndexOutOfRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An object handed to an operation that needs another concrete type.
class InvalidCastError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A grid read from a document that has no rows, ragged rows or impossible cell values.
// It is a JSON error so that readers of stored or remote text reject it like any bad value.
class MalformedGridError : public json::JsonError {
public:
    using json::JsonError::JsonError;
};

}  // namespace blocks::puzzle
