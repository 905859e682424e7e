// run_tcp_ports: every Modbus TCP endpoint of a run on one thread. Each endpoint keeps its own
// cycle (connect when it holds no connection, the queued writes, the blocks, hand the batch on,
// pause), driven as a small state machine, and one poll() waits for all of them: the thread
// wakes when an answer arrives or a pause or time-out ends, not once per device and step.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "core/logging.h"
#include "devices/modbus/compiled_block.h"
#include "devices/modbus/port_loop.h"
#include "devices/modbus/tcp_session.h"
#include "devices/modbus/value_decoding.h"
#include "devices/modbus/write_entry.h"

namespace tavrix::devices::modbus {
namespace {

using Clock = std::chrono::steady_clock;


bool is_exception(int err) { return io_result_of(err).kind == IoResult::Kind::kException; }

struct TcpPort {
  enum class Step { kPause, kConnecting, kWriting, kWritePause, kReading };

  const PortLoopInput* in = nullptr;
  std::optional<TcpEndpoint> endpoint;
  std::vector<CompiledBlock> blocks;
  TcpSession session;
  Step step = Step::kPause;
  Clock::time_point due{};  // the end of the pause, or when the awaited answer times out
  std::vector<PendingWrite> writes;
  std::size_t write = 0;  // the write in flight, or the next one
  std::size_t block = 0;  // likewise for the blocks
  Batch batch;
  std::size_t last_batch_size = 0;
  bool broken = false;
};

class TcpPorts {
 public:
  TcpPorts(const std::vector<PortLoopInput>& inputs, const PortLoopDeps& deps, const PortLoopOptions& opt)
      : ports_(inputs.size()), deps_(deps), opt_(opt) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      TcpPort& p = ports_[i];
      p.in = &inputs[i];
      p.endpoint = parse_tcp_endpoint(inputs[i].name);
      for (const auto& b : inputs[i].blocks) p.blocks.push_back(compile_block(b));
    }
  }

  void run(std::stop_token stop) {
    struct Wake {
      int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
      ~Wake() {
        if (fd >= 0) ::close(fd);
      }
    } const wake_fd;
    const int wake = wake_fd.fd;
    if (wake < 0) throw std::runtime_error(fmt::format("eventfd: {}", std::strerror(errno)));
    {
      std::stop_callback on_stop(stop, [wake] {
        const std::uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
      });
      for (auto& p : ports_) engine_line(fmt::format("Started parallel loop for port: {}", p.in->name));
      std::vector<pollfd> fds;
      std::vector<TcpPort*> owners;
      while (!stop.stop_requested()) {
        auto now = Clock::now();
        for (auto& p : ports_) {
          if (now >= p.due) on_due(p, now);
        }
        fds.assign(1, pollfd{wake, POLLIN, 0});
        owners.clear();
        auto soonest = Clock::time_point::max();
        for (auto& p : ports_) {
          soonest = std::min(soonest, p.due);
          if (const short events = p.session.events()) {
            fds.push_back({p.session.fd(), events, 0});
            owners.push_back(&p);
          }
        }
        // Rounded up: waking before the time would only come back here to wait again.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now()).count();
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<std::int64_t>(wait, 0, 60000)));
        if (ready < 0 && errno != EINTR) throw std::runtime_error(fmt::format("poll: {}", std::strerror(errno)));
        if (ready <= 0) continue;
        now = Clock::now();
        for (std::size_t i = 1; i < fds.size(); ++i) {
          if (fds[i].revents != 0) on_ready(*owners[i - 1], now);
        }
      }
    }
    for (auto& p : ports_) {
      p.session.close();
      engine_line(fmt::format("Parallel loop stopped for port: {}", p.in->name));
    }
  }

 private:
  void on_due(TcpPort& p, Clock::time_point now) {
    switch (p.step) {
      case TcpPort::Step::kPause:
        start_cycle(p, now);
        break;
      case TcpPort::Step::kConnecting:
        p.session.close();
        end_cycle(p);
        break;
      case TcpPort::Step::kWriting:
        finish_write(p, ETIMEDOUT, now);
        break;
      case TcpPort::Step::kWritePause:
        next_write(p, now);
        break;
      case TcpPort::Step::kReading:
        finish_read(p, ETIMEDOUT, now);
        break;
    }
  }

  void on_ready(TcpPort& p, Clock::time_point now) {
    if (p.step == TcpPort::Step::kConnecting) {
      if (p.session.finish_connect() != 0) {
        end_cycle(p);
      } else {
        start_writes(p, now);
      }
      return;
    }
    const auto answer = p.session.receive(words_);
    if (!answer) return;  // more of it to come
    if (p.step == TcpPort::Step::kWriting) {
      finish_write(p, *answer, now);
    } else if (p.step == TcpPort::Step::kReading) {
      finish_read(p, *answer, now);
    }
  }

  void start_cycle(TcpPort& p, Clock::time_point now) {
    p.batch = Batch{};
    p.batch.reserve(p.last_batch_size);
    p.broken = false;
    if (!p.endpoint) return end_cycle(p);
    // The connection is kept from cycle to cycle: many controllers have few connection slots and
    // free a closed one only after a delay, so a connection per cycle can lock a device out.
    if (!p.session.open()) {
      if (!p.session.begin_connect(*p.endpoint)) return end_cycle(p);
      if (p.session.connecting()) {
        p.step = TcpPort::Step::kConnecting;
        p.due = now + opt_.tcp_connect_timeout;
        return;
      }
    }
    start_writes(p, now);
  }

  void start_writes(TcpPort& p, Clock::time_point now) {
    p.writes = deps_.writes->take([&](const PendingWrite& w) { return same_port(w.port, p.in->name); });
    p.write = 0;
    next_write(p, now);
  }

  void next_write(TcpPort& p, Clock::time_point now) {
    for (; p.write < p.writes.size(); ++p.write) {
      PendingWrite& w = p.writes[p.write];
      if (!w.begin()) continue;  // the caller gave up; it must not reach the device
      engine_line(queued_write_line(p.in->name, w));
      if (const int err = p.session.send_write(w.slave, w.address, w.write); err != 0) return finish_write(p, err, now);
      p.step = TcpPort::Step::kWriting;
      p.due = now + opt_.write_timeout;
      return;
    }
    p.writes.clear();
    p.block = 0;
    next_read(p, now);
  }

  void finish_write(TcpPort& p, int err, Clock::time_point now) {
    if (err != 0 && !is_exception(err)) p.session.abandon();
    p.writes[p.write++].answer(write_outcome(p.in->name, err == 0 ? IoResult{} : io_result_of(err)));
    p.step = TcpPort::Step::kWritePause;
    p.due = now + opt_.write_pause;
  }

  void next_read(TcpPort& p, Clock::time_point now) {
    for (; p.block < p.blocks.size(); ++p.block) {
      const PollBlock& b = *p.blocks[p.block].block;
      if (b.fc < 1 || b.fc > 4) continue;
      if (const int err = p.session.send_request(b.slave_id, b.fc, b.offset, b.count); err != 0) {
        p.broken = p.broken || !is_exception(err);
        continue;
      }
      p.step = TcpPort::Step::kReading;
      p.due = now + opt_.tcp_read_timeout;
      return;
    }
    end_cycle(p);
  }

  void finish_read(TcpPort& p, int err, Clock::time_point now) {
    if (err == 0) {
      decode_into(p.blocks[p.block], words_, p.batch);
    } else if (!is_exception(err)) {
      // Anything but the device's own answer leaves the connection in doubt.
      p.broken = true;
      p.session.abandon();
    }
    ++p.block;
    next_read(p, now);
  }

  void end_cycle(TcpPort& p) {
    if (p.broken) p.session.close();  // made again in the next cycle
    p.last_batch_size = std::max(p.last_batch_size, p.batch.size());
    if (!p.batch.empty() && deps_.channel != nullptr) deps_.channel->send(std::move(p.batch), p.in->source);
    p.batch = Batch{};
    p.step = TcpPort::Step::kPause;
    p.due = Clock::now() + opt_.cycle_pause;
  }

  std::vector<TcpPort> ports_;
  const PortLoopDeps& deps_;
  const PortLoopOptions& opt_;
  std::vector<std::uint16_t> words_;
};

}  // namespace

void run_tcp_ports(const std::vector<PortLoopInput>& inputs, std::stop_token stop, const PortLoopDeps& deps,
                   const PortLoopOptions& options) {
  TcpPorts(inputs, deps, options).run(stop);
}

}  // namespace tavrix::devices::modbus
