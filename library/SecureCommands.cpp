#include "SecureCommands.h"

#include <algorithm>

namespace SecureCommands
{

namespace
{

const uint8 kPrefix[] = {0x00, 0x18, 0x00, 0x08, 0x00, 0x46, 0xF0, 0x03, 0x01, 0x03};
const uint8 kAsk = 0xFF;

// The open enabling key block: any recorder takes it, and it opens to the
// root key below.
const uint32 kKeyBlockId = 0x26422642;
const uint32 kKeyBlockDepth = 9;
const uint8 kKeyChain[][16] = {
    {0x25, 0x45, 0x06, 0x4D, 0xEA, 0xCA, 0x14, 0xF9, 0x96, 0xBD, 0xC8, 0xA4, 0x06, 0xC2, 0x2B,
     0x81},
    {0xFB, 0x60, 0xBD, 0xDD, 0x0D, 0xBC, 0xAB, 0x84, 0x8A, 0x00, 0x5E, 0x03, 0x19, 0x4D, 0x3E,
     0xDA},
};
const uint8 kKeyBlockSignature[24] = {0x8F, 0x2B, 0xC3, 0x52, 0xE8, 0x6C, 0x5E, 0xD3,
                                      0x06, 0xDC, 0xAE, 0x18, 0xD2, 0xF3, 0x8C, 0x7F,
                                      0x89, 0xB5, 0xE1, 0x85, 0x55, 0xA1, 0x05, 0xEA};
const std::array<uint8, 16> kRootKey = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0,
                                        0x0F, 0xED, 0xCB, 0xA9, 0x87, 0x65, 0x43, 0x21};

const std::array<uint8, 20> kContentId = {0x01, 0x0F, 0x50, 0x00, 0x00, 0x04, 0x00,
                                          0x00, 0x00, 0x48, 0xA2, 0x8D, 0x3E, 0x1A,
                                          0x3B, 0x0C, 0x44, 0xAF, 0x2F, 0xA0};
const Block kKeyEncryptionKey = {0x14, 0xE3, 0x83, 0x4E, 0xE2, 0xD3, 0xCC, 0xA5};

// Reply offsets, the status byte counted.
const size_t kLeafAt = 12;
const size_t kDeviceNonceAt = 15;
const size_t kNewTrackAt = 17;
const size_t kSealedAt = 30;

std::vector<uint8> Command(uint8 opcode)
{
	std::vector<uint8> command(std::begin(kPrefix), std::end(kPrefix));
	command.push_back(opcode);
	command.push_back(kAsk);
	return command;
}

void Put16(std::vector<uint8>& command, uint32 value)
{
	command.push_back(static_cast<uint8>(value >> 8));
	command.push_back(static_cast<uint8>(value));
}

void Put32(std::vector<uint8>& command, uint32 value)
{
	Put16(command, value >> 16);
	Put16(command, value & 0xFFFF);
}

template <typename Bytes> void Append(std::vector<uint8>& command, const Bytes& bytes)
{
	command.insert(command.end(), std::begin(bytes), std::end(bytes));
}

template <size_t N> bool Take(const std::vector<uint8>& reply, size_t at, std::array<uint8, N>* out)
{
	if (reply.size() < at + N)
		return false;
	std::copy_n(reply.begin() + static_cast<ptrdiff_t>(at), N, out->begin());
	return true;
}

} // namespace

uint8 Answer(uint8 opcode)
{
	return opcode == kKeyData ? 0x01 : 0x00;
}

bool Answers(const std::vector<uint8>& reply, uint8 opcode)
{
	return reply.size() > kOpcodeByte + 1 &&
	       std::equal(std::begin(kPrefix) + 1, std::end(kPrefix), reply.begin() + 1) &&
	       reply[kOpcodeByte] == opcode && reply[kOpcodeByte + 1] == Answer(opcode);
}

std::vector<uint8> EnterSession()
{
	return Command(kEnterSession);
}

std::vector<uint8> LeaveSession()
{
	return Command(kLeaveSession);
}

std::vector<uint8> LeafId()
{
	return Command(kLeafId);
}

std::vector<uint8> ForgetKey()
{
	std::vector<uint8> command = Command(kForgetKey);
	Append(command, std::array<uint8, 3>{});
	return command;
}

std::vector<uint8> KeyData()
{
	const uint32 chain = std::size(kKeyChain);
	// The block's own bytes: the 16-byte head, the chain and the signature.
	const uint32 length = 16 + 16 * chain + sizeof(kKeyBlockSignature);
	std::vector<uint8> command = Command(kKeyData);
	Put16(command, length);
	Put16(command, 0);
	Put16(command, length);
	Put32(command, chain);
	Put32(command, kKeyBlockDepth);
	Put32(command, kKeyBlockId);
	Put32(command, 0);
	for (const auto& key : kKeyChain)
		Append(command, key);
	Append(command, kKeyBlockSignature);
	return command;
}

std::vector<uint8> NonceExchange(const Block& hostNonce)
{
	std::vector<uint8> command = Command(kNonceExchange);
	Append(command, std::array<uint8, 3>{});
	Append(command, hostNonce);
	return command;
}

std::vector<uint8> SetupDownload(const std::array<uint8, 32>& encrypted)
{
	std::vector<uint8> command = Command(kSetupDownload);
	Put16(command, 0);
	Append(command, encrypted);
	return command;
}

std::array<uint8, 32> Setup()
{
	std::array<uint8, 32> setup = {0x01, 0x01, 0x01, 0x01};
	std::copy(kContentId.begin(), kContentId.end(), setup.begin() + 4);
	std::copy(kKeyEncryptionKey.begin(), kKeyEncryptionKey.end(), setup.begin() + 24);
	return setup;
}

std::vector<uint8> SendTrack(uint8 wireFormat, uint8 discFormat, uint32 frames, uint32 bytes)
{
	std::vector<uint8> command = Command(kSendTrack);
	Append(command, std::array<uint8, 5>{0x00, 0x01, 0x00, 0x10, 0x01});
	Put16(command, 0xFFFF);
	command.push_back(0x00);
	command.push_back(wireFormat);
	command.push_back(discFormat);
	Put32(command, frames);
	Put32(command, bytes);
	return command;
}

std::vector<uint8> CommitTrack(uint16 track, const Block& authenticator)
{
	std::vector<uint8> command = Command(kCommitTrack);
	Append(command, std::array<uint8, 3>{0x00, 0x10, 0x01});
	Put16(command, track);
	Append(command, authenticator);
	return command;
}

const std::array<uint8, 16>& RootKey()
{
	return kRootKey;
}

const Block& KeyEncryptionKey()
{
	return kKeyEncryptionKey;
}

bool ParseLeafId(const std::vector<uint8>& reply, Block* leaf)
{
	return Take(reply, kLeafAt, leaf);
}

bool ParseDeviceNonce(const std::vector<uint8>& reply, Block* nonce)
{
	return Take(reply, kDeviceNonceAt, nonce);
}

bool ParseNewTrack(const std::vector<uint8>& reply, uint16* track, std::array<uint8, 32>* sealed)
{
	if (!Take(reply, kSealedAt, sealed))
		return false;
	*track = static_cast<uint16>(reply[kNewTrackAt] << 8 | reply[kNewTrackAt + 1]);
	return true;
}

} // namespace SecureCommands
