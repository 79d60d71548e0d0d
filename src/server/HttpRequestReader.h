#pragma once
// Reads one HTTP/1.1 request at a time from the bytes a connection has received so far, in
// steps, so a client sending a byte at a time costs a step per byte, not a new parse.
#include "server/HttpMessage.h"

#include <cstddef>
#include <string>

namespace blocks::server {

struct RequestLimits {
    size_t maxHeadBytes = 16 * 1024;
    size_t maxTargetBytes = 8 * 1024;
    size_t maxBodyBytes = 4096;
};

class HttpRequestReader {
public:
    enum class Progress { NeedMore, Complete, Refused };

    explicit HttpRequestReader(RequestLimits limits) : _limits(limits) {}

    // Reads on from where the last call stopped. Complete: the request is ready (Take) and its
    // bytes are gone from `input`; what follows stays for the next request.
    Progress Advance(std::string& input);

    HttpRequest Take();
    // Starts on the next request of the connection.
    void Reset();

    // Some bytes of a request have come, so its deadline runs.
    bool Started() const { return _started; }
    // The head asked for "100 Continue" before sending its body; true once, then cleared.
    bool TakeContinueWanted();
    bool KeepAlive() const { return _keepAlive; }
    // The status of a Refused request and why.
    int RefusalStatus() const { return _refusal; }

private:
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer, Done };

    Progress Refuse(int status);
    Progress ReadHead(std::string& input);
    bool ParseHead(std::string_view head);
    bool ParseTarget(std::string_view target);
    Progress ReadChunks(std::string& input);
    Progress Finish(std::string& input);

    RequestLimits _limits;
    Stage _stage = Stage::Head;
    size_t _offset = 0;  // bytes of `input` read so far
    size_t _bodyLeft = 0;
    bool _started = false;
    bool _requestLineSeen = false;
    bool _continueWanted = false;
    bool _keepAlive = true;
    int _refusal = 0;
    HttpRequest _request;
};

}  // namespace blocks::server
