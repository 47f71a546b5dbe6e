/*
 * Drives the login-service session with the robot. Bytes from the socket go through the frame
 * assembler, and each whole frame is dispatched by its tag. A challenge is answered with a digest
 * of the owner password; login results, keep-alives and owner-ID requests go to their callbacks.
 * Lookups and open/close requests go out in batches of at most MaxBatch records, and an answer
 * that leaves records unanswered sends the next batch. Errors are reported through the callback of
 * the step under way. Once handling has stopped, more data from the robot closes the connection.
 */
#include "link/QslClient.h"

#include "link/AuthDigest.h"
#include "link/LinkSecrets.h"

#include <algorithm>

// The ATRS frame's count carries the login result: 0, 2, 3 and 4 have their own codes, and any
// other value, 1 included, is a general failure.
int loginResultCode(std::uint32_t atrsCount) {
    switch (atrsCount) {
    case 0:
        return qslcode::LoggedIn;
    case 2:
        return qslcode::NotInSubnet;
    case 3:
        return qslcode::BadOwner;
    case 4:
        return qslcode::UnknownMethod;
    default:
        return qslcode::LoginFailed;
    }
}

void QslClient::Bookkeeping::start(std::size_t count) {
    next = 0;
    total = count;
    unanswered = count;
    pending = true;
    answered.assign(count, false);
}

// A record answered twice counts once, so unanswered reaches 0 only when every record has had an
// answer.
void QslClient::Bookkeeping::markAnswered(std::size_t index) {
    if (answered[index])
        return;
    answered[index] = true;
    --unanswered;
}

// alive_ is only a liveness token: callers copy it into a weak_ptr before a callback, and its
// expiry shows the client was destroyed inside that callback.
QslClient::QslClient()
    : alive_(std::make_shared<char>()), assembler_(qsl::robotBodyLength),
      ownerPassword_(linksecrets::DefaultOwnerPassword) {}

QslClient::~QslClient() = default;

bool QslClient::OnOpenConnection(int) {
    return true;
}
bool QslClient::OnRequestOwnerID(int) {
    return true;
}
bool QslClient::OnAuthCompletion(int) {
    return true;
}
bool QslClient::OnLookupNetService(int) {
    return true;
}
bool QslClient::OnRequestNetService(int) {
    return true;
}
bool QslClient::OnKeepAlive(int, std::uint32_t) {
    return true;
}

// The record spans stay as they are; the next lookup or request replaces them.
void QslClient::resetSession() {
    assembler_.reset();
    step_ = Idle;
    stopped_ = false;
    closed_ = false;
    lookup_ = {};
    request_ = {};
}

// Idle, and any step not named here, reports through OnRequestOwnerID.
bool QslClient::reportThroughStep(int error) {
    switch (step_) {
    case Authenticating:
        return OnAuthCompletion(error);
    case LookingUp:
        return OnLookupNetService(error);
    case Opening:
    case Closing:
        return OnRequestNetService(error);
    default:
        return OnRequestOwnerID(error);
    }
}

void QslClient::receiveBytes(const std::uint8_t* data, std::size_t size) {
    // Once frames are no longer handled, more data from the robot ends the connection.
    if (stopped_) {
        remoteClosed();
        return;
    }
    // One notification may carry several frames; each is handled before the rest of the bytes are
    // fed.
    while (size > 0) {
        std::size_t taken = 0;
        const QslFrameAssembler::Status status = assembler_.feed(data, size, taken);
        data += taken;
        size -= taken;
        if (status == QslFrameAssembler::Status::NeedMore)
            return;
        if (status != QslFrameAssembler::Status::Frame) {
            stopped_ = true;
            reportThroughStep(qslcode::ProtocolError);
            return;
        }
        // After expiry, no member may be touched.
        const std::weak_ptr<char> alive = alive_;
        const int result = handleFrame(assembler_.frame());
        if (alive.expired())
            return;
        assembler_.next();
        // -1 stops without a report: a callback returned false, or an answer left records
        // unanswered with none left to send. Any other nonzero code is reported through the
        // current step.
        if (result != 0) {
            stopped_ = true;
            if (result != -1)
                reportThroughStep(result);
            return;
        }
    }
}

// Closed is reported once; a second call returns false. The report comes before closeTransport,
// and if the callback destroyed the client nothing more runs.
bool QslClient::remoteClosed() {
    if (closed_)
        return false;
    closed_ = true;
    stopped_ = true;
    const std::weak_ptr<char> alive = alive_;
    const bool goOn = reportThroughStep(qslcode::Closed);
    if (alive.expired())
        return false;
    closeTransport();
    return goOn;
}

// Unlike a protocol failure, this leaves frame handling running.
void QslClient::reportSocketError(int error) {
    reportThroughStep(error);
}

int QslClient::handleFrame(const QslFrame& frame) {
    switch (frame.tag) {
    case qsl::ATCH:
        return handleChallenge(frame);
    case qsl::ATRS:
        return OnAuthCompletion(loginResultCode(frame.count)) ? 0 : -1;
    case qsl::RQOI:
        return OnRequestOwnerID(0) ? 0 : -1;
    case qsl::KAST:
        return OnKeepAlive(0, frame.count) ? 0 : -1;
    case qsl::SVST:
        return handleLookupAnswer(frame);
    case qsl::SVRR:
        return handleRequestAnswer(frame);
    default:
        return qslcode::ProtocolError;
    }
}

// Body layout: the challenge id (4 bytes), then the no-authentication flag, method, offset and
// length (2 bytes each), then the data area the offset and length point into.
int QslClient::handleChallenge(const QslFrame& frame) {
    step_ = Authenticating;
    // The robot's lengths are checked before the challenge is read.
    if (frame.bodySize < qsl::ChallengeFixedSize)
        return qslcode::ProtocolError;
    const std::uint8_t* body = frame.body;
    const std::uint32_t challengeId = wire::getU32(body);
    const std::uint16_t noAuthentication = wire::getU16(body + 4);
    const std::uint16_t method = wire::getU16(body + 6);
    const std::size_t offset = wire::getU16(body + 8);
    const std::size_t length = wire::getU16(body + 10);
    const std::size_t dataArea = frame.bodySize - qsl::ChallengeFixedSize;
    // For example, a 20-byte data area accepts offset 4 with a length of up to 16, and rejects
    // offset 4 with length 17.
    if (offset + length > dataArea)
        return qslcode::ProtocolError;

    // Unless there is no no-authentication flag and the method is 0, status stays 1 and no digest
    // is computed.
    std::uint32_t status = 1;
    Digest digest{};
    if (noAuthentication == 0 && method == 0) {
        status = 0;
        // At most the password's first 8 bytes go into the digest.
        MakeAuthDigest(reinterpret_cast<const std::uint8_t*>(ownerPassword_.data()),
                       std::min<std::size_t>(ownerPassword_.size(), 8),
                       body + qsl::ChallengeFixedSize + offset, length, digest.data());
    }
    std::uint8_t* out = sendBuffer_.data();
    qsl::putHeader(out, qsl::ATRP, qsl::ResponseBodySize);
    wire::putU32(out + 8, challengeId);
    wire::putU32(out + 12, status);
    std::copy(digest.begin(), digest.end(), out + 16);
    const int result = sendBytes(out, qsl::HeaderSize + qsl::ResponseBodySize);
    // Only this local copy is cleared.
    std::fill(digest.begin(), digest.end(), 0);
    return result;
}

int QslClient::handleLookupAnswer(const QslFrame& frame) {
    // An SVST while no lookup is pending is passed over.
    if (!lookup_.pending)
        return 0;
    // Lookup entries start 4 bytes into the body, with the service ID first and the status at byte
    // 16; an entry that matches no record is skipped.
    const std::uint8_t* entry = frame.body + 4;
    for (std::uint32_t i = 0; i < frame.count; ++i, entry += qsl::LookupAnswerSize) {
        const ServiceID id = qsl::getServiceID(entry);
        const std::size_t match =
            lookup_.match([&](std::size_t r) { return lookups_[r].id == id; });
        if (match == lookup_.total)
            continue;
        lookups_[match].status = wire::getU32(entry + 16);
        lookup_.markAnswered(match);
    }
    if (lookup_.unanswered == 0) {
        lookup_.pending = false;
        return OnLookupNetService(0) ? 0 : -1;
    }
    if (lookup_.toSend() > 0)
        return sendLookupBatch();
    return -1;
}

// Request entries start at the body itself and match only on ID, address and port together; their
// status is at byte 24.
int QslClient::handleRequestAnswer(const QslFrame& frame) {
    if (!request_.pending)
        return 0;
    const std::uint8_t* entry = frame.body;
    for (std::uint32_t i = 0; i < frame.count; ++i, entry += qsl::RequestAnswerSize) {
        const ServiceID id = qsl::getServiceID(entry);
        const std::uint32_t address = wire::getU32(entry + 16);
        const std::uint16_t port = wire::getU16(entry + 20);
        const std::size_t match = request_.match([&](std::size_t r) {
            const ServiceRequestRecord& record = requests_[r];
            return record.id == id && record.address == address && record.port == port;
        });
        if (match == request_.total)
            continue;
        requests_[match].status = wire::getU32(entry + 24);
        request_.markAnswered(match);
    }
    if (request_.unanswered == 0) {
        request_.pending = false;
        // If every request is answered after the step has moved off Opening or Closing, it stops
        // quietly.
        if (step_ != Opening && step_ != Closing)
            return -1;
        return OnRequestNetService(0) ? 0 : -1;
    }
    if (request_.toSend() > 0)
        return sendRequestBatch();
    return -1;
}

int QslClient::LookupServiceID(std::span<ServiceLookupRecord> records) {
    // Records no answer reaches keep status 1. Only the span is kept, so the records must outlive
    // the exchange.
    for (ServiceLookupRecord& record : records)
        record.status = 1;
    lookups_ = records;
    lookup_.start(records.size());
    step_ = LookingUp;
    return sendLookupBatch();
}

int QslClient::RequestNetService(int mode, std::span<ServiceRequestRecord> records) {
    // Any other mode sends nothing and leaves the records untouched.
    if (mode != Open && mode != Close)
        return -1;
    for (ServiceRequestRecord& record : records)
        record.status = 1;
    requests_ = records;
    request_.start(records.size());
    requestMode_ = mode;
    step_ = mode == Open ? Opening : Closing;
    return sendRequestBatch();
}

int QslClient::KeepAlive(std::uint32_t value) {
    // A frame with no body: the value goes into the header.
    qsl::putHeader(sendBuffer_.data(), qsl::KPAL, value);
    return sendBytes(sendBuffer_.data(), qsl::HeaderSize);
}

int QslClient::sendLookupBatch() {
    const std::size_t n = std::min(lookup_.toSend(), qsl::MaxBatch);
    std::uint8_t* out = sendBuffer_.data();
    qsl::putHeader(out, qsl::LUSV, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        qsl::putServiceID(out + qsl::HeaderSize + qsl::ServiceIDSize * i,
                          lookups_[lookup_.next + i].id);
    // next moves on whether the send succeeds or not.
    lookup_.next += n;
    return sendBytes(out, qsl::HeaderSize + qsl::ServiceIDSize * n);
}

int QslClient::sendRequestBatch() {
    const std::size_t n = std::min(request_.toSend(), qsl::MaxBatch);
    std::uint8_t* out = sendBuffer_.data();
    qsl::putHeader(out, requestMode_ == Open ? qsl::OPSV : qsl::CLSV,
                   static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const ServiceRequestRecord& record = requests_[request_.next + i];
        std::uint8_t* p = out + qsl::HeaderSize + qsl::RequestSize * i;
        // The layout the answer is read with: the ID, the address at byte 16, the port at 20, and
        // a zero field at 22.
        qsl::putServiceID(p, record.id);
        wire::putU32(p + 16, record.address);
        wire::putU16(p + 20, record.port);
        wire::putU16(p + 22, 0);
    }
    request_.next += n;
    return sendBytes(out, qsl::HeaderSize + qsl::RequestSize * n);
}
