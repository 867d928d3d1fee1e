#pragma once

/// A self-signed certificate for 127.0.0.1 and localhost, made at run time so that no key is kept in the
/// tree.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace vesko::test {

class Certificate {
public:
    Certificate();

    X509* x509() const { return x509_.get(); }
    EVP_PKEY* key() const { return key_.get(); }
    std::string pem() const;
    std::string key_pem() const;

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
    std::unique_ptr<X509, decltype(&X509_free)> x509_;
};

} // namespace vesko::test
