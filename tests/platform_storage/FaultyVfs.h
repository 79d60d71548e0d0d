#pragma once
// A file layer under SQLite that passes everything to the system's own and fails what a test
// asks for: opening, reading or writing, as a full disk, an I/O error or a folder owned by
// another user would. While it lives it is the default layer of every connection.
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>

namespace blocks::testing {

class FaultyVfs {
public:
    // Result codes to answer instead of doing the work; SQLITE_OK does the work.
    std::atomic<int> openFault{SQLITE_OK};   // the database file itself
    std::atomic<int> sideFault{SQLITE_OK};   // its -wal and -shm files
    std::atomic<int> readFault{SQLITE_OK};
    std::atomic<int> writeFault{SQLITE_OK};  // writes, truncations and growth of the shared memory
    std::atomic<int> mainWriteFault{SQLITE_OK};  // writes to the database file only, as a checkpoint makes
    std::atomic<bool> readOnlyFile{false};   // the database opens for reading only, as another user's file does

    FaultyVfs() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "blocks-faulty";
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = this;
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, /*makeDflt=*/1);
    }
    ~FaultyVfs() { sqlite3_vfs_unregister(&_vfs); }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every fault off: the disk has space again, the folder is ours again.
    void Heal() {
        openFault = sideFault = readFault = writeFault = mainWriteFault = SQLITE_OK;
        readOnlyFile = false;
    }

private:
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        bool main;
        sqlite3_file* real;  // lives right after this struct
    };

    static FaultyVfs& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file)->owner; }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->base.pMethods = nullptr;
        bool side = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
        int fault = (flags & SQLITE_OPEN_MAIN_DB) ? self->openFault.load() : side ? self->sideFault.load() : SQLITE_OK;
        if (fault != SQLITE_OK) return fault;
        if ((flags & SQLITE_OPEN_MAIN_DB) && self->readOnlyFile) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        wrapped->owner = self;
        wrapped->main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        int result = self->_real->xOpen(self->_real, name, wrapped->real, flags, outFlags);
        if (result != SQLITE_OK || !wrapped->real->pMethods) return result;
        self->_methods = *wrapped->real->pMethods;
        self->_methods.xClose = &Close;
        self->_methods.xRead = &Read;
        self->_methods.xWrite = &Write;
        self->_methods.xTruncate = &Truncate;
        if (self->_methods.iVersion >= 2) self->_methods.xShmMap = &ShmMap;
        if (self->_methods.iVersion >= 3) self->_methods.xFetch = &Fetch;
        ForwardTheRest(self->_methods);
        wrapped->base.pMethods = &self->_methods;
        return SQLITE_OK;
    }

    // The calls that are never failed go straight to the system's layer.
    static void ForwardTheRest(sqlite3_io_methods& methods) {
        methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
        methods.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
        methods.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        if (methods.iVersion >= 2) {
            methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
            };
        }
        if (methods.iVersion >= 3) {
            methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
            };
        }
    }

    static int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        if (int fault = Of(file).readFault.load(); fault != SQLITE_OK) return fault;
        return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
    }
    static int WriteFault(sqlite3_file* file) {
        int fault = Of(file).writeFault.load();
        if (fault == SQLITE_OK && reinterpret_cast<File*>(file)->main) fault = Of(file).mainWriteFault.load();
        return fault;
    }
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
        if (int fault = WriteFault(file); fault != SQLITE_OK) return fault;
        return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        if (int fault = WriteFault(file); fault != SQLITE_OK) return fault;
        return Real(file)->pMethods->xTruncate(Real(file), size);
    }
    static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        if (int fault = Of(file).writeFault.load(); fault != SQLITE_OK && extend) return SQLITE_IOERR_SHMSIZE;
        return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
    }
    // No memory-mapped reads: every read goes through Read, where faults apply.
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    }

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
    sqlite3_io_methods _methods{};
};

}  // namespace blocks::testing
