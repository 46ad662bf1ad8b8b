# The C stack pointer, for the fibers that share the module's one thread: each has a C stack of
# its own, and whichever resumes puts its own pointer back.
        .globaltype __stack_pointer, i32

        .globl tolvarine_web_stack_pointer
        .type tolvarine_web_stack_pointer,@function
tolvarine_web_stack_pointer:
        .functype tolvarine_web_stack_pointer () -> (i32)
        global.get __stack_pointer
        end_function

        .globl tolvarine_web_set_stack_pointer
        .type tolvarine_web_set_stack_pointer,@function
tolvarine_web_set_stack_pointer:
        .functype tolvarine_web_set_stack_pointer (i32) -> ()
        local.get 0
        global.set __stack_pointer
        end_function

# Runs a task on its own stack: the page calls it (through WebAssembly.promising) after start_task.
        .functype tolvarine_web_task_body (i32) -> ()
        .globl tolvarine_web_run_task
        .type tolvarine_web_run_task,@function
        .export_name tolvarine_web_run_task, tolvarine_web_run_task
tolvarine_web_run_task:
        .functype tolvarine_web_run_task (i32, i32) -> ()
        .local i32
        global.get __stack_pointer
        local.set 2
        local.get 1
        global.set __stack_pointer
        local.get 0
        call tolvarine_web_task_body
        local.get 2
        global.set __stack_pointer
        end_function
