#include "shell/dealer/serial_link.h"

#include <memory>
#include <string>

#include "kit/ui/application.h"
#include "radiolink/comm_port.h"
#include "radiolink/radio_stream.h"
#include "radiolink/serial_port.h"
#include "services/messages.h"
#include "services/user_port.h"
#include "shell/config_file.h"

namespace {

constexpr long BAUD = 9600;

// Owns what radio_link points at.
std::unique_ptr<C_RADIO_STREAM>& owned_link() {
  static std::unique_ptr<C_RADIO_STREAM> link;
  return link;
}

// Owns what serial_port points at.
std::unique_ptr<C_SERIAL_PORT>& owned_port() {
  static std::unique_ptr<C_SERIAL_PORT> port;
  return port;
}

void give_port_to_radio_link() {
  if (radio_link) radio_link->set_port(serial_port);
}

// Message 13 with what the system says about the device.
void report_open_failure(C_SERIAL_PORT& port) {
  const std::string* text = message_text(13);
  std::string shown = text ? *text : std::string(FALLBACK_MESSAGE);
  if (const COMM_PORT* driver = port.driver_port()) {
    const std::string why = describe_open_failure(*driver);
    if (!why.empty()) shown += "\n\n" + why;
  }
  user_port().show_text({}, shown, BOX_KIND::error);
}

}  // namespace

void start_dealer_radio_link() {
  owned_link() = std::make_unique<C_RADIO_STREAM>();
  radio_link = owned_link().get();
  set_message_pump(kit::Application::repaint_windows);
}

void end_dealer_radio_link() {
  close_dealer_serial_port();
  set_message_pump(nullptr);
  radio_link = nullptr;
  owned_link().reset();
}

bool open_dealer_serial_port(int index) {
  bool opened = false;
  if (index >= 0 && index < COM_PORT_COUNT) {
    // A device is opened once at a time: the port in use gives way to its new open.
    if (index == dealer_serial_port_index()) close_dealer_serial_port();
    auto port = std::make_unique<C_SERIAL_PORT>(index, BAUD);
    if (port->take_status() & SERIAL_PORT_UNUSABLE) {
      report_open_failure(*port);
    } else {
      if (radio_link) radio_link->set_port(nullptr);
      owned_port() = std::move(port);
      serial_port = owned_port().get();
      opened = true;
    }
  }
  give_port_to_radio_link();
  return opened;
}

int dealer_serial_port_index() {
  const COMM_PORT* driver = serial_port ? serial_port->driver_port() : nullptr;
  return driver ? driver->port_index : -1;
}

void close_dealer_serial_port() {
  if (radio_link) radio_link->set_port(nullptr);
  serial_port = nullptr;
  owned_port().reset();
}

std::string dealer_port_device_name(int index) { return comm_device_path(index); }
