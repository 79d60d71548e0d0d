// blocks-text-table FILE: writes the table back-end's Unicode data, made with ICU, to FILE
// (src/platform/text/UnicodeTable.cpp).
#include <fstream>
#include <iostream>

#include "platform/text/tool/UnicodeTableSource.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: blocks-text-table FILE\n";
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << blocks::platform::unicode_table::UnicodeTableSource();
    file.close();
    if (!file) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
