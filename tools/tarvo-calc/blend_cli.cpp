/*
 * Registers the blend subcommand's options on a CLI11 app, each bound to a field of BlendCli, and
 * after parsing turns those fields into a BlendRequest. AddBlendCommand must run before parsing
 * and CompleteBlendRequest after it, because the second reads the occurrence counts CLI11 keeps on
 * the stored command pointer.
 */
#include "tarvo-calc/blend_cli.h"

void AddBlendCommand(CLI::App& app, BlendCli& blend) {
    CLI::App* command = app.add_subcommand(
        "blend", "oils mixed by their shares, or the share for a viscosity at 50 \u00B0C");
    // With expected(1) and TakeAll, each --component takes one whole string and every occurrence
    // is kept in command-line order, which fixes the components' numbering.
    command
        ->add_option("--component", blend.request.components,
                     "one oil: SHARE (70%m or 30%v; none with --target-v50), then NAME=N "
                     "entries (density, v40, v50, v80, ash, water, sulphur) in order, and the "
                     "laboratory's figures (flash-point, vanadium, ...); once per oil")
        ->type_name("SHARE,NAME=N,...")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command
        ->add_option("--target-v50", blend.request.targetV50,
                     "the viscosity at 50 \u00B0C wanted of the blend of two components, cSt")
        ->type_name("N");
    command->add_option("--op-temperature", blend.temperature, "the blend's operation temperature")
        ->type_name("N");
    command
        ->add_option("--op-viscosity", blend.viscosity,
                     "the viscosity wanted of the blend at operation temperature, cSt")
        ->type_name("N");
    command->add_option("--format", blend.format, "table (default), csv or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    command->add_flag("--grade", blend.request.grade,
                      "also check the blend against the residual marine fuel grades");
    blend.chartOption =
        command
            ->add_option("--chart", blend.chartPath,
                         "write the blend's viscosity-temperature chart with its components' "
                         "lines (SVG); - writes it to standard output instead of the figures")
            ->type_name("FILE.svg");
    AddLabOptions(*command, blend.lab);
    blend.command = command;
}

bool CompleteBlendRequest(BlendCli& blend, std::string& error) {
    // The subcommand's own count is how often blend appeared; a second appearance is refused.
    if (blend.command->count() > 1) {
        error = "blend is given once, before its options";
        return false;
    }
    const bool temperature = blend.command->count("--op-temperature") > 0;
    const bool viscosity = blend.command->count("--op-viscosity") > 0;
    if (temperature && viscosity) {
        error = "give the blend --op-temperature or --op-viscosity, not both";
        return false;
    }
    // The setting stays unparsed text beside its row; RunBlend reads the number, so a malformed
    // value is reported there.
    if (temperature)
        blend.request.settings.push_back({kOperationTemperatureRow, blend.temperature});
    if (viscosity) blend.request.settings.push_back({kOperationViscosityRow, blend.viscosity});
    // Laboratory options without --grade are a usage fault, as only the grade check reads them.
    if (AnyLabOption(blend.lab) && !blend.request.grade) {
        error = "the laboratory's figures and --season are for --grade";
        return false;
    }
    blend.request.lab = LabFiguresOf(blend.lab);
    // The format text is already one of table, csv or json, checked by IsMember.
    blend.request.format = FormatNamed(blend.format);
    return true;
}
