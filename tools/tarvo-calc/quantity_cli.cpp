#include "tarvo-calc/quantity_cli.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The whole of a file, or of standard input for "-": false, with `error` set, when it cannot
// be read. A list of tanks is small.
bool ReadAll(const std::string& path, std::string& text, std::string& error) {
    const bool standardInput = path == "-";
    const int input = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    char buffer[1 << 14];
    while (true) {
        const ssize_t got = read(input, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = (standardInput ? std::string("<stdin>") : path) + ": " + std::strerror(errno);
            if (!standardInput) close(input);
            return false;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (!standardInput) close(input);
    return true;
}

}  // namespace

void AddQuantityCommand(CLI::App& app, QuantityCli& quantity) {
    CLI::App* command = app.add_subcommand(
        "quantity",
        "the oil of one tank or of several at 15 \u00B0C: volume, mass in vacuum "
        "and in air, and the total");
    command->add_option("--tank", quantity.tank.tank, "the tank's name (default 1)")
        ->type_name("NAME");
    command->add_option("--volume", quantity.tank.volume, "the volume at tank temperature, m3")
        ->type_name("N");
    command->add_option("--temperature", quantity.tank.temperature, "the tank temperature, \u00B0C")
        ->type_name("N");
    command
        ->add_option("--density", quantity.density,
                     "density at 15 \u00B0C, kg/dm3 as on the sheet, for the tanks without "
                     "their own")
        ->type_name("N");
    command
        ->add_option("--tanks", quantity.tanksPath,
                     "CSV of tanks: columns tank, volume, temperature and, if they differ, "
                     "density; - reads standard input")
        ->type_name("FILE");
    command->add_option("--format", quantity.format, "table (default), csv or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    quantity.command = command;
}

bool CompleteQuantityRequest(const QuantityCli& quantity, QuantityRequest& request,
                             std::string& error, int& status) {
    const CLI::App& c = *quantity.command;
    const bool one = c.count("--volume") + c.count("--temperature") + c.count("--tank") > 0;
    status = calc_status::kUsage;
    if (c.count("--tanks") > 0) {
        if (one) {
            error = "give one tank by --tank, --volume and --temperature, or --tanks FILE";
            return false;
        }
        std::string text;
        if (!ReadAll(quantity.tanksPath, text, error)) {
            status = calc_status::kRejected;
            return false;
        }
        request.inputName = quantity.tanksPath == "-" ? "<stdin>" : quantity.tanksPath;
        if (!ReadTanks(text, request.tanks, error)) {
            error = request.inputName + ":" + error;
            return false;
        }
    } else {
        if (c.count("--volume") == 0 || c.count("--temperature") == 0) {
            error = "a tank needs --volume and --temperature (or give --tanks FILE)";
            return false;
        }
        request.tanks.push_back(quantity.tank);
    }
    request.density = quantity.density;
    request.format = FormatNamed(quantity.format);
    return true;
}
