// The exception classes that the rest of the system treats as the platform's own:
// every one carries only a message.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

#define RIROVERO_EXCEPTION(Name, Base) \
  class Name : public Base {           \
   public:                             \
    using Base::Base;                  \
  }

RIROVERO_EXCEPTION(EListError, Exception);
RIROVERO_EXCEPTION(EStreamError, Exception);
RIROVERO_EXCEPTION(EFOpenError, EStreamError);
RIROVERO_EXCEPTION(EFCreateError, EStreamError);
RIROVERO_EXCEPTION(EWriteError, EStreamError);
RIROVERO_EXCEPTION(EOutOfResources, Exception);
RIROVERO_EXCEPTION(EClassNotFound, Exception);
