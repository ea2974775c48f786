// dulcora-print-dialog: GTK's own print dialog for the game when the desktop has no print
// portal. It runs as a helper process so GTK never shares the game's process or threads.
//
//   dulcora-print-dialog ask --settings-out FILE [--parent x11:ID]
//       Shows the dialog. Accepted: writes the chosen printer, settings and page setup to FILE
//       and prints "paperWidth paperHeight left top areaWidth areaHeight" in points on stdout;
//       exit 0. Cancelled or closed: exit 1. No display: exit 3.
//   dulcora-print-dialog print --settings FILE --pdf FILE
//       Prints the PDF on the printer chosen by `ask`, as a job titled "Dulcora"; exit 0 once
//       the printer has taken it, 4 when it could not.
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* jobTitle = "Dulcora";
// Group of the settings file where `ask` stores the printer's name and `print` looks it up, beside
// the groups GTK writes itself.
constexpr const char* group = "Dulcora";

// These numbers are the process's exit codes, which the caller reads, so they must not shift. 2
// stands for an unknown or absent mode, or a required option that is absent or empty.
enum Exit { accepted = 0, cancelled = 1, usage = 2, noDisplay = 3, failed = 4 };

std::string option(int argc, char** argv, const char* name) {
    // Starts past the program name and the mode, and stops one short of the end so argv[i + 1]
    // exists. For `ask --settings-out f` argc is 4, so only i = 2 is tried and gives f; a name in
    // last place without a value counts as absent.
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return {};
}

// Keeps the dialog above the game's window, which may be full screen.
void stayAbove(GtkWidget* dialog, const std::string& parent) {
    // Applies even when no usable parent is given; the X11 link below comes on top of it.
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    // rfind from position 0 is a plain prefix test. On a display other than X11 a window id means
    // nothing, so the dialog is only kept above.
    if (parent.rfind("x11:", 0) != 0 || !GDK_IS_X11_DISPLAY(display)) return;
    char* end = nullptr;
    // The id is hexadecimal and must fill the rest of the text: "x11:3a00007" gives 0x3a00007,
    // while "x11:3a0z" stops at the z and is refused. Empty digits parse as 0 and are refused as
    // well.
    const unsigned long id = std::strtoul(parent.c_str() + 4, &end, 16);
    if (id == 0 || !end || *end) return;
    // The dialog has not been shown yet, and without realizing it there would be no GdkWindow to
    // make transient.
    gtk_widget_realize(dialog);
    // Null when the id names no existing window, in which case the dialog simply has no parent.
    if (GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, id)) {
        gdk_window_set_transient_for(gtk_widget_get_window(dialog), foreign);
        g_object_unref(foreign);
    }
#else
    (void)parent;
#endif
}

int ask(const std::string& settingsOut, const std::string& parent) {
    GtkWidget* dialog = gtk_print_unix_dialog_new("Print the cake", nullptr);
    // Puts paper size and orientation into this same dialog, so the page setup read back below is
    // the user's choice.
    gtk_print_unix_dialog_set_embed_page_setup(GTK_PRINT_UNIX_DIALOG(dialog), TRUE);
    stayAbove(dialog, parent);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    // Any response but OK, closing the window included, counts as cancelled, and no settings file
    // is written.
    if (response != GTK_RESPONSE_OK) {
        gtk_widget_destroy(dialog);
        return cancelled;
    }
    GtkPrintUnixDialog* chooser = GTK_PRINT_UNIX_DIALOG(dialog);
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(chooser);
    // This reference is ours to release, while the printer and the page setup still belong to the
    // dialog. That is why the dialog is destroyed last, after both have been used.
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(chooser);
    GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(chooser);
    int result = failed;
    if (printer && settings && setup) {
        GKeyFile* file = g_key_file_new();
        gtk_print_settings_to_key_file(settings, file, nullptr);
        gtk_page_setup_to_key_file(setup, file, nullptr);
        g_key_file_set_string(file, group, "printer", gtk_printer_get_name(printer));
        // The layout is printed only once the file is saved, so a caller that gets the line also
        // has the settings `print` will need.
        if (g_key_file_save_to_file(file, settingsOut.c_str(), nullptr)) {
            const double paperWidth = gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS);
            const double paperHeight = gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS);
            const double left = gtk_page_setup_get_left_margin(setup, GTK_UNIT_POINTS);
            const double top = gtk_page_setup_get_top_margin(setup, GTK_UNIT_POINTS);
            const double right = gtk_page_setup_get_right_margin(setup, GTK_UNIT_POINTS);
            const double bottom = gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_POINTS);
            // The area is what the margins leave of the paper. A4 is about 595.276 by 841.890
            // points, so margins of 18 on each side give "595.276 841.890 18.000 18.000 559.276
            // 805.890".
            std::printf("%.3f %.3f %.3f %.3f %.3f %.3f\n", paperWidth, paperHeight, left, top,
                        paperWidth - left - right, paperHeight - top - bottom);
            result = accepted;
        }
        g_key_file_unref(file);
    }
    if (settings) g_object_unref(settings);
    gtk_widget_destroy(dialog);
    return result;
}

struct Find {
    std::string name;
    GtkPrinter* printer = nullptr;
};

// Called for one printer after another; TRUE ends the search at the first whose name matches
// exactly. The extra reference keeps that printer alive after the enumeration, and print()
// releases it.
gboolean findPrinter(GtkPrinter* printer, gpointer data) {
    auto* find = static_cast<Find*>(data);
    if (find->name != gtk_printer_get_name(printer)) return FALSE;
    find->printer = GTK_PRINTER(g_object_ref(printer));
    return TRUE;
}

// Lives on print()'s stack, which holds because print() stays in the main loop until sent() has
// run.
struct Sending {
    GMainLoop* loop = nullptr;
    bool ok = false;
};

void sent(GtkPrintJob*, gpointer data, const GError* error) {
    auto* sending = static_cast<Sending*>(data);
    sending->ok = error == nullptr;
    if (error) std::fprintf(stderr, "dulcora-print-dialog: printing: %s\n", error->message);
    // Quits on failure as well as on success, or print() would wait forever.
    g_main_loop_quit(sending->loop);
}

int print(const std::string& settingsFile, const std::string& pdf) {
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file, settingsFile.c_str(), G_KEY_FILE_NONE, &error)) {
        std::fprintf(stderr, "dulcora-print-dialog: %s: %s\n", settingsFile.c_str(), error->message);
        g_clear_error(&error);
        g_key_file_unref(file);
        return failed;
    }
    GtkPrintSettings* settings = gtk_print_settings_new_from_key_file(file, nullptr, nullptr);
    GtkPageSetup* setup = gtk_page_setup_new_from_key_file(file, nullptr, nullptr);
    gchar* name = g_key_file_get_string(file, group, "printer", nullptr);
    g_key_file_unref(file);
    // A missing name becomes an empty one, which the check below treats as no settings at all.
    Find find{name ? name : ""};
    g_free(name);
    // The final TRUE makes the enumeration wait until it is finished, so find.printer is settled
    // when it returns.
    if (!settings || !setup || find.name.empty())
        std::fprintf(stderr, "dulcora-print-dialog: %s holds no print settings\n", settingsFile.c_str());
    else gtk_enumerate_printers(findPrinter, &find, nullptr, TRUE);
    if (!find.printer && !find.name.empty())
        std::fprintf(stderr, "dulcora-print-dialog: no printer \"%s\"\n", find.name.c_str());
    int result = failed;
    if (find.printer) {
        GtkPrintJob* job = gtk_print_job_new(jobTitle, find.printer, settings, setup);
        if (gtk_print_job_set_source_file(job, pdf.c_str(), &error)) {
            Sending sending{g_main_loop_new(nullptr, FALSE)};
            // Sending is asynchronous: the call returns at once and the outcome reaches sent()
            // only while the loop below runs.
            gtk_print_job_send(job, sent, &sending, nullptr);
            g_main_loop_run(sending.loop);
            g_main_loop_unref(sending.loop);
            result = sending.ok ? accepted : failed;
        } else {
            std::fprintf(stderr, "dulcora-print-dialog: %s: %s\n", pdf.c_str(), error->message);
            g_clear_error(&error);
        }
        g_object_unref(job);
        g_object_unref(find.printer);
    }
    if (settings) g_object_unref(settings);
    if (setup) g_object_unref(setup);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage;
    const std::string mode = argv[1];
    if (mode != "ask" && mode != "print") return usage;
    // Comes before gtk_init_check, which would otherwise take the program name from argv[0].
    g_set_prgname("dulcora");
    g_set_application_name(jobTitle);
    // GTK removes the arguments it knows from argc and argv, so our own options are looked up only
    // afterwards. `print` needs a display too and also exits with 3 without one.
    if (!gtk_init_check(&argc, &argv)) return noDisplay;
    if (mode == "ask") {
        const std::string out = option(argc, argv, "--settings-out");
        return out.empty() ? usage : ask(out, option(argc, argv, "--parent"));
    }
    const std::string settings = option(argc, argv, "--settings");
    const std::string pdf = option(argc, argv, "--pdf");
    return settings.empty() || pdf.empty() ? usage : print(settings, pdf);
}
