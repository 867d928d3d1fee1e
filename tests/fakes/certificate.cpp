/*
 * Builds a P-256 key and an X.509 certificate signed with that same key, in memory, and gives
 * either of them as PEM text on request. The constructor fills in the fields, adds the host names
 * and signs; both PEM methods then go through one helper that collects OpenSSL's output from a
 * memory BIO.
 */
#include "fakes/certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace vesko::test {
namespace {

constexpr long DAY_SECONDS = 24L * 60 * 60;

template <typename Write>
std::string written_by(Write write)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
    write(memory.get());
    // The pending count is the exact size of what was written, so the single read below empties
    // the BIO.
    std::string text(BIO_ctrl_pending(memory.get()), '\0');
    BIO_read(memory.get(), text.data(), static_cast<int>(text.size()));
    return text;
}

} // namespace

Certificate::Certificate()
    : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free), x509_(X509_new(), X509_free)
{
    X509_set_version(x509(), X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(x509()), 1);
    // A day of margin on either side of now tolerates clocks that differ by hours.
    X509_gmtime_adj(X509_getm_notBefore(x509()), -DAY_SECONDS);
    X509_gmtime_adj(X509_getm_notAfter(x509()), DAY_SECONDS);
    X509_set_pubkey(x509(), key());

    constexpr unsigned char COMMON_NAME[] = "localhost";
    X509_NAME* name = X509_get_subject_name(x509());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, COMMON_NAME, -1, -1, 0);
    X509_set_issuer_name(x509(), name);

    const std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)> hosts(
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"),
        X509_EXTENSION_free);
    // The signature covers the fields and the extension, so signing comes after them.
    if (X509_add_ext(x509(), hosts.get(), -1) == 0 || X509_sign(x509(), key(), EVP_sha256()) == 0) {
        throw std::runtime_error("The certificate could not be made");
    }
}

std::string Certificate::pem() const
{
    return written_by([this](BIO* out) { PEM_write_bio_X509(out, x509()); });
}

std::string Certificate::key_pem() const
{
    return written_by(
        [this](BIO* out) { PEM_write_bio_PrivateKey(out, key(), nullptr, nullptr, 0, nullptr, nullptr); });
}

} // namespace vesko::test
