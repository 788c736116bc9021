#ifndef KORVANE_SESSION_CIPHER_H
#define KORVANE_SESSION_CIPHER_H

#include <array>

#include "SecureCommands.h"

// The DES arithmetic of the secure session (nettle's DES and triple DES;
// docs/protocol.md gives each step and its source).
namespace SessionCipher
{

using Block = SecureCommands::Block;

// The session key: the retail MAC of the host nonce then the device
// nonce, under the key block's root key (DES with its first half, then
// two-key triple DES).
Block SessionKey(const std::array<uint8, 16>& rootKey, const Block& hostNonce,
                 const Block& deviceNonce);
// DES-CBC with a zero IV under the session key: what setup sends, and the
// new track's reply read back.
std::array<uint8, 32> Seal(const Block& sessionKey, const std::array<uint8, 32>& plain);
std::array<uint8, 32> Unseal(const Block& sessionKey, const std::array<uint8, 32>& sealed);
// A zero block under the session key (DES-ECB): what the commit proves.
Block Authenticator(const Block& sessionKey);
// Eight bytes from the system's random source.
Block Random();

} // namespace SessionCipher

#endif
