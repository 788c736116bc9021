#ifndef KORVANE_SECURE_COMMANDS_H
#define KORVANE_SECURE_COMMANDS_H

#include <array>
#include <vector>

#include "SupportDefs.h"

// The commands of the recorder's secure session, which a track is sent
// through, and the fields taken from their replies. Every command is
// 00 18 00 08 00 46 F0 03 01 03, its opcode, FF and its operands; the
// reply repeats the first eleven bytes after its status, then the byte
// that stands for FF (00, 01 for the key data). docs/protocol.md has the
// bytes and their sources.
namespace SecureCommands
{

using Block = std::array<uint8, 8>;

enum Opcode : uint8 {
	kEnterSession = 0x80,
	kLeaveSession = 0x81,
	kLeafId = 0x11,
	kKeyData = 0x12,
	kNonceExchange = 0x20,
	kForgetKey = 0x21,
	kSetupDownload = 0x22,
	kSendTrack = 0x28,
	kCommitTrack = 0x48,
};

// The byte after the opcode in an accepted reply.
uint8 Answer(uint8 opcode);
// Byte 10 of a command or reply: its opcode.
const size_t kOpcodeByte = 10;

std::vector<uint8> EnterSession();
std::vector<uint8> LeaveSession();
std::vector<uint8> LeafId();
std::vector<uint8> ForgetKey();
// The enabling key block: its key chain (16 bytes a key), depth, id and
// 24-byte signature.
std::vector<uint8> KeyData();
std::vector<uint8> NonceExchange(const Block& hostNonce);
// The 32 bytes of content id and key-encryption key, already encrypted
// with the session key.
std::vector<uint8> SetupDownload(const std::array<uint8, 32>& encrypted);
// What setup encrypts: 01 01 01 01, the content id and the key-encryption
// key.
std::array<uint8, 32> Setup();
// Announces a track: wire format, disc format, frames and the bytes that
// follow on the bulk endpoint.
std::vector<uint8> SendTrack(uint8 wireFormat, uint8 discFormat, uint32 frames, uint32 bytes);
std::vector<uint8> CommitTrack(uint16 track, const Block& authenticator);

// The open enabling key block's root key, from which the session key is
// derived; the block KeyData sends is made for it.
const std::array<uint8, 16>& RootKey();
// The key that wraps each track's content key, as setup tells it.
const Block& KeyEncryptionKey();

// Whether a reply repeats the session's prefix and opcode, with the byte
// of an accepted command after it; the status byte is not looked at.
bool Answers(const std::vector<uint8>& reply, uint8 opcode);

// Reply fields. False for a reply too short to hold them.
bool ParseLeafId(const std::vector<uint8>& reply, Block* leaf);
bool ParseDeviceNonce(const std::vector<uint8>& reply, Block* nonce);
// The final reply to SendTrack: the new track's index (from 0) and its 32
// encrypted bytes (the track id and content id).
bool ParseNewTrack(const std::vector<uint8>& reply, uint16* track, std::array<uint8, 32>* sealed);

} // namespace SecureCommands

#endif
