// The few EVP digest calls the game makes, for the web build, where OpenSSL is not built: MD5 only.
#pragma once

#include <cstddef>

#define EVP_MAX_MD_SIZE 64

struct evp_md_st;
struct evp_md_ctx_st;
struct engine_st;
using EVP_MD = evp_md_st;
using EVP_MD_CTX = evp_md_ctx_st;
using ENGINE = engine_st;

const EVP_MD* EVP_md5();
EVP_MD_CTX* EVP_MD_CTX_new();
void EVP_MD_CTX_free(EVP_MD_CTX* context);
int EVP_DigestInit_ex(EVP_MD_CTX* context, const EVP_MD* type, ENGINE* impl);
int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, std::size_t count);
int EVP_DigestFinal_ex(EVP_MD_CTX* context, unsigned char* digest, unsigned int* size);
